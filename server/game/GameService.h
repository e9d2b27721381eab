// The game server's 71 operations on the SQLite store, registered for the game's remoting destination.
// Each domain registers its own in its own file (session, town, scenes, store, social, quests; the
// debug operations and the test destination beside them); they share the store, the content, the
// records and rules defined here, and the call context of OperationContext.h.
//
// A player signs in with "login": the session key and nonce must be ones the platform side issued
// (in development mode the test destination's "issueSession" issues them too); the first login of
// an account creates its player with the starting figures the level table implies. From then on the
// remoting client (its DSId) is bound to that player; a call from an unbound client answers
// "SESSION_EXPIRED_NO_USER_OBJECT", except the settings, the clock and the newspaper's banners and
// reward table, which are the same for everyone. Every operation answers in its documented form (an envelope,
// a bare status record, or a bare date). A refusal answers its error code and leaves the state as it was:
// each call runs in one transaction that a refusal rolls back.
//
// Nothing the client names is trusted: coordinates and counts are range-checked before any
// arithmetic (cells inside the 63 x 63 grid, land plots too); prices come from the server's
// catalogues alone (an item is sold in a currency only where the catalogue prices it there, staff at
// the price of the requirement's own landmark, land for all of its price, sun gems included, a
// skipped quest task at its script's price); a landmark is placed only once its quest is complete,
// once per town; a stored object keeps its build time and staffing; a quest pays only once each of
// its tasks is done by the record or by the server's log of the player's play since the quest
// became active, or bought; a sale pays the object's sell value and takes back the experience its
// purchase brought; share redemptions grant at most what the server's own record of the redeemed
// share requests holds; only a scene open to the player starts, and its completion is refused
// sooner than a play can end or above the scene's maximum score, grants at most the experience and
// gold the server computes for that play, and the tutorial's plays pay once per player. Gifts,
// sun-gem and staffing requests go to friends only, never to the sender, each friend once a day;
// towns and account summaries are shown to friends only; a platform session signs in once. Social
// ids are text throughout.
//
// The debug operations are registered only in development mode, as is the test destination
// ("qlmTest"): session keys, status injection, the log of received arguments (secrets masked),
// share credits, store tokens, sales and the server version.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "GameContent.h"
#include "GameStore.h"
#include "HandlerTable.h"
#include "runtime/device/Device.h"

namespace qlmserver::game {

class GameService {
public:
    static constexpr const char* DESTINATION = "qlmService";
    static constexpr const char* TEST_DESTINATION = "qlmTest";
    // Starting figures beyond the level table's.
    static constexpr int START_ENERGY = 50;
    static constexpr int START_GOLD = 1000;
    static constexpr int START_ROSES = 10;
    // The tutorial's first scene has the new player use a magnifying glass.
    static constexpr int START_MAGNIFYING_GLASSES = 3;
    static constexpr int ENERGY_MAX = 50;
    // The packs that "getDailySale" offers.
    static constexpr const char* DAILY_SALE_PREFIX = "DailySale";
    static constexpr int RECHARGE_INTERVAL_S = 240;  // one ink every 4 minutes of the server's clock
    static constexpr int RECHARGE_AMOUNT = 1;
    // Land comes in plots of 3 x 3 cells, as the town engine owns it. A plot is named by its corner
    // of largest x and z, a multiple of 3 from 3 to 60: plots begin at cell 1 and cell 0 is never
    // owned. A player owns exactly the plots of their land records, the starting ones included.
    // Every plot lies inside the grid: the last corner is 60, and cells 61 and 62 are never owned.
    static constexpr int PLOT_CELLS = 3;
    static constexpr int GRID_CELLS = 63;  // cells 0 .. 62 on each axis
    static constexpr int LAST_PLOT_CORNER = (GRID_CELLS - 1) / PLOT_CELLS * PLOT_CELLS;  // 60
    // The land a new player starts with: the four plots of cells 28 .. 33 each way, in the middle of
    // the town, so that the first view shows it whole and every side has plots left to buy.
    static constexpr int STARTING_PLOT_CORNERS[][2] = {{30, 30}, {33, 30}, {30, 33}, {33, 33}};
    // A scene's play ends when its last find's flight has landed, 1.75 s after the find at the
    // soonest: a completion sooner after its start is refused.
    static constexpr double MIN_PLAY_MS = 1750;
    // The tutorial plays its scene twice; those plays pay once per player, however often the
    // tutorial is started again before it is complete.
    static constexpr const char* TUTORIAL_SCENE = "scnrabbithole";
    static constexpr int TUTORIAL_SCENES = 2;
    static constexpr size_t MAX_FRIENDS_PER_CALL = 1000;  // social ids in one gift or request
    static constexpr double CLOCK_SHIFT_MAX_MS = 1e13;    // a player's own clock shift, either way
    static constexpr int FIGURE_MAX = 1000000000;         // gold, roses, experience, counts
    static constexpr int VISIT_GOLD_BONUS = 50;
    // The game's guide character, whom every player may visit.
    static constexpr int64_t GUIDE_ID = -100;
    static constexpr int VISIT_INK_BONUS = 2;
    static constexpr const char* REQUESTABLE_ITEM = "Deed";  // what players ask their friends for
    // The town object the invitation to connect the social network promises, paid once per account.
    static constexpr const char* SOCIAL_CONNECT_REWARD = "mushroomHouse";

    struct Options {
        std::string contentDir;
        std::string dataDir;
        bool dev = false;
        // The lowest client version "getSettings" lets in (dotted decimal).
        std::string minimumVersion = rt::Device::APP_VERSION;
        // The game's clock stands at the start's instant and moves only by `advanceClock` (tests
        // on a manual clock move it with theirs).
        bool heldClock = false;
    };

    explicit GameService(Options options);
    void install(HandlerTable& table);

    // The platform side's sessions: `take` gives the account of a session key and nonce the platform
    // issued (spending that use), or none; `mapped` records the player an account maps to.
    struct PlatformAccount {
        std::string platformId;
        std::string socialId;
        std::string displayName;
    };
    struct PlatformSessions {
        std::function<std::optional<PlatformAccount>(const std::string& key, const std::string& nonce)> take;
        std::function<void(const std::string& platformId, int64_t userId)> mapped;
        // The share credits the platform holds for an account, taken out (currency, amount).
        std::function<std::vector<std::pair<std::string, int64_t>>(const std::string& platformId)>
            shareCredits;
        // The item of a store purchase token the platform issued to an account, spent; none for a
        // token it did not issue to that account or that was redeemed before.
        std::function<std::optional<std::string>(const std::string& platformId, const std::string& token)>
            redeemPurchase;
        // Whether the platform told the account that the other account holds the social login it
        // is connecting (a conflict the player chooses in).
        std::function<bool(const std::string& platformId, const std::string& otherPlatformId)> conflict;
    };
    void setPlatformSessions(PlatformSessions sessions) { _platform = std::move(sessions); }

    GameContent& content() { return _content; }
    // The address this server's content is reached at, as "getSettings" gives it (ends with "/").
    void setContentBase(std::string base) { _contentBase = std::move(base); }

    struct Refusal {
        std::string code;
        std::string message;
    };

private:
    // The versioned name of the content's current asset map ("asset_map.json" when it has none,
    // "" without compiled content).
    std::string currentAssetMap() const;
    struct Ctx;
    using Op = std::function<rt::Value(Ctx&)>;
    void add(HandlerTable& table, const std::string& name, Op op);
    rt::Value run(const std::string& name, const Call& call, const Op& op);
    // Every operation by name, for the test destination's calls made as a given player.
    std::map<std::string, Op> _ops;
    // One per domain, each in its own file; all share the store, the content and the helpers below.
    void registerSessionOperations(HandlerTable& table);
    void registerTownOperations(HandlerTable& table);
    void registerSceneOperations(HandlerTable& table);
    void registerStoreOperations(HandlerTable& table);
    void registerSocialOperations(HandlerTable& table);
    void registerQuestOperations(HandlerTable& table);
    void registerDebugOperations(HandlerTable& table);
    void registerTestControl(HandlerTable& table);
    // The town's operations (TownOperations.cpp), one function each.
    rt::Value getStaffingRequirements(Ctx& c);
    rt::Value buyAndPlaceTownTile(Ctx& c);
    rt::Value buyLand(Ctx& c, const std::string& expansionId);
    rt::Value buyTownObject(Ctx& c, const std::string& tileId);
    rt::Value moveTownTile(Ctx& c);
    rt::Value flipTownTile(Ctx& c);
    rt::Value placeStoredTile(Ctx& c);
    rt::Value storeTownTile(Ctx& c);
    rt::Value sellTownTile(Ctx& c);
    rt::Value completeTownTile(Ctx& c);
    rt::Value purchaseCompleteTownTile(Ctx& c);
    rt::Value visitFriend(Ctx& c);
    rt::Value purchaseAllStaffing(Ctx& c);
    rt::Value sendHelpRequest(Ctx& c);

    double nowMs(const nlohmann::json* user = nullptr) const;

public:
    // Moves the server's clock on by `ms` for every player (the tests' clock); gives the whole move.
    double advanceClock(double ms);

private:
    nlohmann::json loadUser(int64_t id);
    void saveUser(int64_t id, const nlohmann::json& state);
    int64_t createUser(const std::string& platformId, const std::string& socialId,
                       const std::string& displayName, const std::string& testId);
    int64_t nextId(const std::string& counter);
    void bind(const std::string& clientId, int64_t userId);
    rt::Value signIn(Ctx& c, int64_t userId);  // binds the client, loads the player, its login record
    std::optional<PlatformAccount> takeTestSession(const std::string& key, const std::string& nonce);
    // Moves the share credits the platform holds for the player into the player's own.
    void collectShareCredits(int64_t userId);
    // Whether the platform answered the player's social connect with the account of that platform id.
    bool inConflictWith(int64_t userId, const SqlValue& otherPlatformId);

    rt::Value remoteUser(int64_t id, const nlohmann::json& u);
    rt::Value townTile(int64_t userId, const nlohmann::json& tile);
    rt::Value itemRecord(const std::string& internalId);
    rt::Value sceneRecord(const SceneDef& s);
    rt::Value staffingRequirement(int64_t userId, const nlohmann::json& u, const nlohmann::json& req);
    rt::Value messageRecord(const SqlRow& row);
    rt::Value friendRecord(int64_t id, const nlohmann::json& u);
    int totalMastery(const nlohmann::json& u) const;
    void recharge(nlohmann::json& u, double now) const;
    int appealOf(const nlohmann::json& u) const;
    // Refuses a tile of `tileId` anchored at (x, z) unless the town's engine would accept it there
    // (the same footprint, owned land and objects, flair never blocking), the tile `ignoreTileId`
    // (-1: none) left out.
    void checkPlacement(const nlohmann::json& u, const std::string& tileId, int x, int z, bool flipped,
                        int64_t ignoreTileId) const;
    bool ownsCell(const nlohmann::json& u, int x, int z) const;
    // The corner of the plot that holds a cell from 1 on.
    static int plotCorner(int cell) { return (cell - 1) / PLOT_CELLS * PLOT_CELLS + PLOT_CELLS; }
    int sellPrice(const std::string& tileOrItemId) const;
    // The items players give each other, in the order of their gift ids (1, 2, ...).
    std::vector<std::string> giftItems() const;
    // The time in which a gift of that id may be given: [start, end) in milliseconds.
    std::pair<double, double> giftWindow(int giftId) const;
    // The guide character's town, which every player may visit.
    std::vector<rt::Value> guideTown();
    void addItems(nlohmann::json& u, const std::string& itemId, int quantity);
    // The server's own log of what a player did that quest tasks count (scenes started and
    // completed, objects placed and built, land bought, friends visited), the last ACTIVITY_KEPT.
    static constexpr size_t ACTIVITY_KEPT = 1000;
    static void logActivity(nlohmann::json& u, const char* kind, const std::string& id, double now);
    // Whether a quest task is done by the player's record, or by the log since `sinceMs`, when the
    // quest became active.
    bool taskDone(const nlohmann::json& u, const GameContent::TaskDef& task, double sinceMs) const;
    // Experience earned, with the rewards of every level it reaches (a rose and two magnifying
    // glasses a level, as the client's player model grants them).
    void addXp(nlohmann::json& u, int64_t amount);
    int64_t sendMessage(int64_t from, int64_t to, const std::string& type, const nlohmann::json& entity,
                        double now);
    // The players behind social ids the caller named (0 for an id no player has: a social-network
    // friend who does not play). Naming the caller or a player who is not the caller's friend is
    // refused.
    std::vector<std::pair<std::string, int64_t>> friendsBySocialIds(const Ctx& c,
                                                                    const std::vector<std::string>& ids);

    Options _options;
    std::string _contentBase;
    PlatformSessions _platform;
    GameContent _content;
    GameStore _store;
    std::mutex _mutex;
    std::string _version = "1.0.0";
    std::map<std::string, std::pair<std::string, int>> _injected;  // operation -> (code, times; -1 always)
    double _clockOffsetMs = 0;  // the test control's move of the server's clock
    double _heldAtMs = 0;       // where a held clock stands before any move
    std::deque<std::pair<std::string, rt::Value>> _received;
};

}  // namespace qlmserver::game
