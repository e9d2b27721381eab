// Session, start-up and settings: signing in, the settings, the player's own preferences.
#include "GameService.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "OperationContext.h"

#include "qlm/persist/BasicUser.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/persist/Settings.h"

namespace qlmserver::game {

using namespace qlm::persist;

// A session the test destination issued (development mode only), spent by this use.
std::optional<GameService::PlatformAccount> GameService::takeTestSession(const std::string& key,
                                                                         const std::string& nonce) {
    // The table is searched and compared by digest, so both arguments go through digest() before
    // they meet a stored value. The key finds the row, and the nonce must then match it.
    auto rows = _store.query(
        "SELECT nonce_digest, platform_id, social_id, display_name, used FROM sessions WHERE key_digest = ?;",
        {digest(key)});
    // An unknown key and a wrong nonce both give nullopt, which login turns into its ordinary
    // refusal. Only a matching pair goes on to the check of the used flag, so a wrong nonce never
    // spends the session.
    if (rows.empty() || GameStore::asText(rows[0][0]) != digest(nonce)) return std::nullopt;
    if (GameStore::asInt(rows[0][4]) != 0) refuse("LOGIN_ERROR", "the session was used already");
    _store.exec("UPDATE sessions SET used = 1 WHERE key_digest = ?;", {digest(key)});
    return PlatformAccount{GameStore::asText(rows[0][1]), GameStore::asText(rows[0][2]),
                           GameStore::asText(rows[0][3])};
}

// Lets getBasicUserInfo show an account that is neither the player's own nor a friend's, when the
// platform reports a conflict between the two. Without the hook, or when either side has no
// platform id, the answer is false and that lookup is refused.
bool GameService::inConflictWith(int64_t userId, const SqlValue& otherPlatformId) {
    if (!_platform.conflict || GameStore::isNull(otherPlatformId)) return false;
    auto rows = _store.query("SELECT platform_id FROM users WHERE id = ?;", {userId});
    if (rows.empty() || GameStore::isNull(rows[0][0])) return false;
    return _platform.conflict(GameStore::asText(rows[0][0]), GameStore::asText(otherPlatformId));
}

// Moves the credits the platform reports for this player into share_credits, one row per user and
// currency. Amounts add up: a row holding 5 that receives 3 ends at 8. A credit reported twice by
// the hook would therefore count twice.
void GameService::collectShareCredits(int64_t userId) {
    if (!_platform.shareCredits) return;
    auto rows = _store.query("SELECT platform_id FROM users WHERE id = ?;", {userId});
    if (rows.empty() || GameStore::isNull(rows[0][0])) return;
    for (auto& [currency, amount] : _platform.shareCredits(GameStore::asText(rows[0][0])))
        _store.exec(
            "INSERT INTO share_credits (user_id, currency, amount) VALUES (?, ?, ?) ON CONFLICT(user_id, "
            "currency) "
            "DO UPDATE SET amount = amount + excluded.amount;",
            {userId, currency, amount});
}

// Gives the file name of the asset map for getSettings, not its path. The result is empty when no
// content directory is set or the map cannot be opened; once the map has been read, some name is
// always returned.
std::string GameService::currentAssetMap() const {
    namespace fs = std::filesystem;
    if (_options.contentDir.empty()) return {};
    fs::path dir(_options.contentDir);
    std::ifstream in(dir / "asset_map.json", std::ios::binary);
    if (!in) return {};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The content compiler writes the map a second time under its own versioned name: the first
    // ten hex digits of its MD5 before the extension.
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &length, EVP_md5(), nullptr) != 1) return "asset_map.json";
    // An MD5 digest is 16 bytes, so 32 hex digits, of which ten are kept: a digest starting
    // 0123456789ab gives asset_map_0123456789.json.
    std::string versioned = "asset_map_" + hex(md, length).substr(0, 10) + ".json";
    // With an error code passed in, a failing file check yields false instead of throwing, and the
    // plain name is announced. The versioned name is given out only when that file really exists.
    std::error_code ec;
    return fs::is_regular_file(dir / versioned, ec) ? versioned : "asset_map.json";
}

void GameService::registerSessionOperations(HandlerTable& table) {
    // Session, start-up and settings.
    add(table, "login", [this](Ctx& c) {
        // A platform session signs in once: its nonce is spent by the first login that shows it.
        std::string key = c.text(0), nonce = c.text(1);
        std::optional<PlatformAccount> account;
        // The platform is asked first. Test sessions are tried only in development mode and only
        // when the platform gave no account, so a session the platform accepts never reaches the
        // sessions table.
        if (_platform.take) account = _platform.take(key, nonce);
        if (!account && _options.dev) account = takeTestSession(key, nonce);
        if (!account) refuse("LOGIN_ERROR", "the session is not valid");
        auto found =
            _store.query("SELECT id, social_id FROM users WHERE platform_id = ?;", {account->platformId});
        int64_t id = 0;
        // The platform id alone decides who the player is: the first login with an unknown one
        // creates the user, and later logins find the same row.
        if (found.empty()) {
            id = createUser(account->platformId, account->socialId, account->displayName, "");
        } else {
            id = GameStore::asInt(found[0][0]);
            // A social account bound on the platform since: the player takes its social id over.
            if (!account->socialId.empty() && GameStore::asText(found[0][1]) != account->socialId) {
                // The id is taken from any other user before it is written here, so at no step do
                // two rows hold the same social id. An account without a social id skips this
                // block and leaves the stored one alone.
                _store.exec("UPDATE users SET social_id = NULL WHERE social_id = ? AND id <> ?;",
                            {account->socialId, id});
                _store.exec("UPDATE users SET social_id = ? WHERE id = ?;", {account->socialId, id});
                // The social id lives both in the column and in the saved state.
                // FacebookLoginReward reads it from the state, so both must change together, and
                // before signIn runs.
                json u = loadUser(id);
                u["socialId"] = account->socialId;
                saveUser(id, u);
            }
        }
        // Told only now because a new player has no id until createUser returns. It runs on each
        // successful lookup or creation, so the hook must accept a pair it already knows.
        if (_platform.mapped) _platform.mapped(account->platformId, id);
        return signIn(c, id);
    });
    add(table, "getSettings", [this](Ctx&) {
        // The same content serves every build; the map is looked up afresh, so content compiled
        // again while the server runs is announced under its new name.
        std::string map = currentAssetMap();
        const std::string& version = _options.minimumVersion;
        return rt::toValue(Settings{1, _contentBase, map, version, _contentBase, map, version});
    });
    add(table, "getBasicUserInfo", [this](Ctx& c) {
        // The single argument is tried both as a platform id and as a user id, so the caller need
        // not say which kind it holds.
        auto rows = _store.query("SELECT id, state, platform_id FROM users WHERE platform_id = ? OR id = ?;",
                                 {c.text(0), c.integer(0)});
        if (rows.empty()) refuse("WRONG_USER", "no such account");
        int64_t id = GameStore::asInt(rows[0][0]);
        // Three ways lead past this check: the player's own account, a friend's, or one in
        // platform conflict with the player's. The conflict test comes last, as it costs a query
        // and a platform call.
        if (id != c.userId && !isFriend(c.user, id) && !inConflictWith(c.userId, rows[0][2]))
            refuse("WRONG_USER", "not a friend of the player");
        json u = json::parse(GameStore::asText(rows[0][1]));
        return rt::toValue(BasicUser{static_cast<double>(GameStore::asInt(rows[0][0])), u["xp"].get<int>(),
                                     u["roses"].get<int>(), u["maxAppeal"].get<int>(),
                                     u["boughtScenes"].get<std::vector<std::string>>()});
    });
    add(table, "FacebookLoginReward", [this](Ctx& c) {
        if (c.user["facebookReward"].get<bool>()) refuse("TOKEN_NOT_VALID", "the reward was paid already");
        if (!c.user["socialId"].is_string()) refuse("WRONG_USER", "not signed in through the social network");
        // This flag is what makes the reward a single payment; the check at the top refuses each
        // later call. The count in the answer is the total now held, not the one item just added.
        c.user["facebookReward"] = true;
        addItems(c.user, SOCIAL_CONNECT_REWARD, 1);
        return rt::toValue(UserItem{0, static_cast<double>(c.userId),
                                    c.user["items"][SOCIAL_CONNECT_REWARD].get<int>(),
                                    rt::fromValue<RemoteItem>(itemRecord(SOCIAL_CONNECT_REWARD))});
    });
    add(table, "completeTutorial", [](Ctx& c) {
        // Besides marking progress, this ends the limit that completeScene puts on paid plays of
        // the tutorial scene. Calling it again changes nothing.
        c.user["tutorialComplete"] = true;
        return rt::Value();
    });
    add(table, "clientError", [this](Ctx& c) {
        std::string report = c.text(0);
        // The limit is 262144 bytes, counted in bytes rather than characters; a report of exactly
        // that size is still stored.
        if (report.size() > 256 * 1024) refuse("STRING_TOO_LONG", "the report is too long");
        _store.exec("INSERT INTO client_errors (user_id, report) VALUES (?, ?);", {c.userId, report});
        return rt::Value();
    });
    add(table, "getCurrentTime", [](Ctx& c) { return rt::Value(rt::Date{c.now}); });
    add(table, "updateStoryProgress", [](Ctx& c) {
        std::string story = c.text(0);
        // The quest state is kept as plain text and not parsed here, so its size, up to 1048576
        // bytes, is the only thing checked. Each call replaces the whole text.
        if (story.size() > 1024 * 1024) refuse("STRING_TOO_LONG", "the quest state is too long");
        c.user["story"] = story;
        return rt::Value();
    });
    add(table, "setAudioSettings", [](Ctx& c) {
        c.user["soundMuted"] = c.boolean(0);
        c.user["musicMuted"] = c.boolean(1);
        return rt::Value();
    });
    add(table, "setAnimationState", [](Ctx& c) {
        c.user["isAnimated"] = c.boolean(0);
        return rt::Value();
    });
    add(table, "setCrossPlatformPopupPreferences", [](Ctx& c) {
        c.user["showCrossPlatformReminder"] = c.boolean(0);
        return rt::Value();
    });
}

}  // namespace qlmserver::game
