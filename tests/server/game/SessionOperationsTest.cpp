/*
 * Signs players in and reads the settings on a running test server, using the fixture's call for
 * game operations and control for test-only ones. A sign-in takes two steps: issueSession makes a
 * session key and nonce, then login uses them up. The settings test changes the content directory
 * between restarts and checks which map name and version the server then reports.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../GameServerFixture.h"
#include "../LinkHeaders.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/persist/Settings.h"
#include "runtime/device/Device.h"

namespace qlmtest {
namespace {

using rt::Value;

class SessionOperationsTest : public GameServerFixture {};

TEST_F(SessionOperationsTest, APlatformSessionSignsInOnce) {
    link();
    Value session = control("issueSession", {"acct-1", Value::null(), "Ada Lovelace"});
    // The order is session key, nonce, platform. The same three values are sent three times below,
    // and the first login is the one expected to succeed.
    std::vector<Value> login = {session.get("sessionKey"), session.get("nonce"), "FACEBOOK"};
    ASSERT_EQ(codeOf(call("login", login)), "NONE");
    EXPECT_EQ(codeOf(call("login", login)), "LOGIN_ERROR") << "a replayed nonce";
    // From another client, too.
    auto channels = std::make_shared<rt::ChannelSet>(*_http);
    channels->addChannel("other", _url);
    // This client has its own channel set and remote object, so the refusal must come from the
    // server and not from state in the fixture's client.
    rt::RemoteObject other("qlmService", {"login"});
    other.setChannelSet(channels);
    std::optional<Value> answer;
    // The listener is added before the send, and the optional stays empty until the result
    // arrives, which is what pollUntil waits for.
    auto sub = other.addEventListener(
        rt::ResultEvent::RESULT, [&](rt::Event& e) { answer = static_cast<rt::ResultEvent&>(e).result(); });
    other.getOperation("login")->send(login, linkHeaders());
    ASSERT_TRUE(pollUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(qlm::services::DatabaseService::errorCodeOf(*answer), "LOGIN_ERROR");
    // A fresh session signs the same player in.
    Value fresh = control("issueSession", {"acct-1", Value::null(), "Ada Lovelace"});
    EXPECT_EQ(codeOf(call("login", {fresh.get("sessionKey"), fresh.get("nonce"), "FACEBOOK"})), "NONE");
}

// A new player starts with the tutorial to play; its completion is kept for the next sign-in.
TEST_F(SessionOperationsTest, ANewPlayerHasTheTutorialStillToPlay) {
    link();
    // Each sign-in needs a new session because a nonce works once. The account id stays the same,
    // so the second record shows what the server kept.
    auto signInRecord = [&] {
        Value session = control("issueSession", {"acct-new", Value::null(), "Ada Lovelace"});
        Answer login = call("login", {session.get("sessionKey"), session.get("nonce"), "ANDROID"});
        // ASSERT_EQ leaves with a plain return, which does not compile in a lambda that returns a
        // record, hence EXPECT_EQ.
        EXPECT_EQ(codeOf(login), "NONE");
        return rt::fromValue<qlm::persist::RemoteUser>(login.result.get("data"));
    };
    EXPECT_FALSE(signInRecord().tutorialComplete);
    ASSERT_EQ(codeOf(call("completeTutorial")), "NONE");
    EXPECT_TRUE(signInRecord().tutorialComplete);
}

// The content compiler's second copy of the map: its name carries the first ten hex digits of the
// map's MD5.
std::string versionedMapName(const std::filesystem::path& map) {
    // Binary mode keeps line ends untouched; a translated byte would give another digest and so
    // another name.
    std::ifstream in(map, std::ios::binary);
    // The extra parentheses round the first iterator stop the line from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &length, EVP_md5(), nullptr);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // Each byte gives two digits, high half first, so five bytes make ten digits: 0xA3 adds "a3".
    for (unsigned i = 0; i < 5; ++i) hex += {digits[md[i] >> 4], digits[md[i] & 15]};
    return "asset_map_" + hex + ".json";
}

TEST_F(SessionOperationsTest, TheSettingsNameThisServersContentItsCurrentMapAndTheLowestVersion) {
    namespace fs = std::filesystem;
    fs::path content = _dir / "content";
    ASSERT_TRUE(fs::exists(content / "asset_map.json")) << "fixture: the test content has no asset map";
    // Worked out once, before a case touches the map, so it stays the name for the original bytes.
    std::string versioned = versionedMapName(content / "asset_map.json");
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> args;
        std::string map, version;
    };
    // The order matters, as the cases share one directory and build on each other. The copy made
    // in the second case is still there in the third, but the added space changes the map's MD5,
    // so the copy's name no longer fits and the plain name is expected.
    const Case cases[] = {
        {"the plain map only", [] {}, {}, "asset_map.json", rt::Device::APP_VERSION},
        {"the versioned copy beside it",
         [&] { fs::copy_file(content / "asset_map.json", content / versioned); },
         {},
         versioned,
         rt::Device::APP_VERSION},
        {"a newer map whose copy is not there",
         [&] { std::ofstream(content / "asset_map.json", std::ios::app) << " "; },
         {},
         "asset_map.json",
         rt::Device::APP_VERSION},
        {"no map at all",
         [&] { fs::remove(content / "asset_map.json"); },
         {"--min-version", "1.4.2"},
         "",
         "1.4.2"},
    };
    link();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the restart, so that the new server run can take them.
        _serverArgs = c.args;
        restartServer(c.change);
        Answer a = call("getSettings");
        ASSERT_EQ(codeOf(a), "NONE");
        auto settings = rt::fromValue<qlm::persist::Settings>(a.result.get("data"));
        // The address is read after the restart, so the comparison uses the server now running.
        EXPECT_EQ(settings.androidAssets, _server->baseUrl() + "/");
        EXPECT_EQ(settings.androidAssetMap, c.map);
        EXPECT_EQ(settings.androidVersion, c.version);
        EXPECT_EQ(settings.iosAssets, settings.androidAssets);
        EXPECT_EQ(settings.iosAssetMap, c.map);
        EXPECT_EQ(settings.iosVersion, c.version);
    }
}

}  // namespace
}  // namespace qlmtest
