// Fixture of the account screens: the loader-library fixture plus the platform facade on a
// scripted transport, a local storage holding the device id, and the analytics actions sent.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "LoaderContent.h"
#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "runtime/io/LocalStorage.h"
#include "runtime/remoting/ScriptedTransport.h"
#include "support/TempFolder.h"

namespace qlmtest {

// SetUp writes this to storage as the device id, so a test can check that it survives what the
// screen does.
inline constexpr const char* GUID = "2F1C0A9B-1111-4222-8333-944445555666";

// Builds a failed reply: each code is wrapped in its own object under "error", and data is null.
inline rt::Value refusal(std::vector<std::string> codes) {
    std::vector<rt::Value> list;
    for (auto& c : codes) list.push_back(rt::Value::object({{"error", c}}));
    return rt::Value::object({{"errors", rt::Value::array(list)}, {"data", rt::Value::null()}});
}

// The successful counterpart of refusal, with an empty error list and a typed login record as
// data. Aliases are registered before the conversion, so the calling test need not do it.
inline rt::Value loginRecord() {
    halcyra::platform::registerPlatformAliases();
    halcyra::platform::PlatformLoginResult r;
    r.nonce = 7;
    r.sessionKey = "session-key-1";
    r.sharedUser.userId = 42;
    return rt::Value::object({{"errors", rt::Value::array()}, {"data", rt::toValue(r)}});
}

// Keeps each tracked event as "category/action", in order, so tests can compare plain strings.
class Actions : public tarnwick::analytics::Tracker {
public:
    std::vector<std::string> seen;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool) override {
        seen.push_back(tarnwick::core::propToText(e["category"]) + "/" +
                       tarnwick::core::propToText(e["action"]));
    }
};

class AccountScreens : public LoaderContent {
protected:
    void SetUp() override {
        LoaderContent::SetUp();
        // A skip raised in the base SetUp returns only from that function, so this one has to stop
        // by itself.
        if (IsSkipped()) return;
        halcyra::platform::P2::instance().setClient(
            std::make_shared<halcyra::platform::PlatformClient>(http, &ticker));
        halcyra::platform::P2::instance().connect(
            rt::Value::object({{"platform_host", "127.0.0.1:9"}, {"pl_appId", "25"}, {"environment", 1}}));
        transport = std::make_shared<rt::ScriptedTransport>();
        // Set after connect, on the platform object reached through P2, so the calls tests look at
        // go to the script.
        halcyra::platform::P2::instance().platform()->setTransport(transport);
        storage = std::make_unique<rt::LocalStorage>(folder.path() / "storage.json");
        storage->clearObject("quillmereState");
        storage->set("quillmereState", "guid", GUID);
        // Without the flush, stored() would not find the id, as it reads the file and not this
        // object.
        storage->flush();
        // A test may call SetUp again on the same fixture, so what the last pass recorded has to
        // go.
        heard.clear();
        subs.clear();
        tracker = std::make_shared<Actions>();
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
    }

    // Records each of the types when the dispatcher raises it.
    void listen(rt::EventDispatcher& target, std::initializer_list<std::string_view> types) {
        // The handler keeps a view of the type name, not a copy, so the text must outlive the
        // subscription; string literals do.
        for (auto type : types)
            subs += target.addEventListener(type, [this, type](rt::Event&) { heard.emplace_back(type); });
    }
    // Moves the transport first, then the ticker, then the screen by half a second, so the screen
    // runs last and can show what the first two delivered.
    void step() {
        transport->advance(0);
        ticker.advance(0);
        seconds(0.5);
    }
    std::vector<std::string> operations() const {
        std::vector<std::string> out;
        for (auto& c : transport->calls()) out.push_back(c.operation);
        return out;
    }
    std::vector<std::string> arguments(size_t call) const {
        std::vector<std::string> out;
        // Arguments that are not strings get the prefix "n:", so the number 42 reads "n:42" and
        // cannot pass for the string "42".
        for (auto& a : transport->calls().at(call).arguments)
            out.push_back(a.isString() ? a.toString() : "n:" + a.toString());
        return out;
    }
    std::optional<std::string> stored(const char* key) const {
        // Opens the file afresh, so only flushed changes are seen. A missing key and a value that
        // is not a string both give nullopt.
        rt::LocalStorage disk(folder.path() / "storage.json");
        auto v = disk.get("quillmereState", key);
        return v && v->is_string() ? std::optional<std::string>(v->get<std::string>()) : std::nullopt;
    }

    rt::HttpClient http;
    tarnwick::core::ManualFrameTicker ticker;
    std::shared_ptr<rt::ScriptedTransport> transport;
    TempFolder folder;
    std::unique_ptr<rt::LocalStorage> storage;
    std::shared_ptr<Actions> tracker;
    // Events heard from the screen under test, in order.
    std::vector<std::string> heard;
    // Declared after heard, so it is destroyed before the list its handlers write to.
    rt::SubscriptionBag subs;
};

}  // namespace qlmtest
