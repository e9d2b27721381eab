/*
 * Applies changes to the signed-in player and tells listeners and the server about them. Figures
 * such as xp, energy and currencies go through update methods that skip equal values, store the
 * new one and then dispatch a stat event, so listeners already see the new state. Town changes run
 * as action objects: validated, applied locally, sent to the server, then settled or undone by the
 * answer, with one purchase or sale under way at a time and the others queued. Energy refills
 * through a one-second timer that runs while the player is below the maximum. Server callbacks
 * hold a weak life token, which they test before touching the manager.
 */
#include "qlm/model/UserManager.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include <pugixml.hpp>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/ExpansionLibrary.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/data/MoneyPrice.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/debug/UserCheats.h"
#include "qlm/events/DatabaseServiceErrorEvent.h"
#include "qlm/events/GiftEvent.h"
#include "qlm/events/LoginEvent.h"
#include "qlm/events/StatChangeEvent.h"
#include "qlm/events/UserEvent.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/actions/BuyTileAction.h"
#include "qlm/model/actions/ConsumeItemAction.h"
#include "qlm/model/actions/FlipAndMoveTileAction.h"
#include "qlm/model/actions/MoveTileAction.h"
#include "qlm/model/actions/PlaceStoredTileAction.h"
#include "qlm/model/actions/SellTileAction.h"
#include "qlm/model/actions/StoreTileAction.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "runtime/amf/RecordType.h"

namespace qlm::model {

using events::UserStatChangeEvent;
using services::DatabaseService;

namespace {
DatabaseService& db() {
    return DatabaseService::instance();
}
bool ok(const rt::Value& result) {
    return DatabaseService::errorCodeOf(result) == "NONE";
}
// Tokens of up to four characters are starred out entirely, since their last four would be the
// whole token; "abcdefgh" becomes "...efgh".
std::string maskedToken(const std::string& token) {
    return token.size() <= 4 ? std::string(token.size(), '*') : "..." + token.substr(token.size() - 4);
}
tarnwick::analytics::Analytics& analytics() {
    return tarnwick::analytics::Analytics::instance();
}
GameNeighbours& neighbours() {
    return GameNeighbours::instance();
}
// A figure of the player that the server's answer carries beside its status (the ink after a use or
// a purchase in `energy`, the experience after a sale in `xp`).
std::optional<int> figureIn(const rt::Value& result, const char* field) {
    // A missing or non-numeric field gives no value instead of 0, so callers can keep or compute
    // their own figure.
    if (!result.isObject() || !result.has(field) || !result.get(field).isNumber()) return std::nullopt;
    return static_cast<int>(result.get(field).toNumber());
}
std::optional<persist::UserTownTile> townTileIn(const rt::Value& data) {
    // The record type is checked before converting, so an answer of another kind yields no tile.
    if (!rt::isRecord<persist::UserTownTile>(data)) return std::nullopt;
    return rt::fromValue<persist::UserTownTile>(data);
}
}  // namespace

UserManager::UserManager() : Singleton("[UserManager : Error] Can not instantiate singleton UserManager.") {
    init();
}

UserManager::~UserManager() = default;

void UserManager::init() {
    if (auto doc = tarnwick::loading::LoadedXml::find("LEVEL_XML")) _levels = LevelRequirements(*doc);
}

// Replaces the player, or clears it when given nullopt. Actions under way are told first and their
// slots emptied; queued ones have not been applied yet and are simply dropped. The energy timer is
// then set up anew for the new player.
void UserManager::setUser(std::optional<User> user) {
    _user = std::move(user);
    // Town purchases and sales waiting on the former record (an answer lost for good) are moot.
    for (const auto* pending : {&_pendingBuy, &_pendingSell})
        if (*pending) (*pending)->playerReplaced();
    _pendingBuy.reset();
    _pendingSell.reset();
    _buyQueue.clear();
    _sellQueue.clear();
    if (_user && _user->energy() != QLMConstants::ENERGY_MAX) {
        double diffS = 0;
        if (_user->lastAccess && _user->lastRecharge)
            diffS = (_user->lastAccess->ms - _user->lastRecharge->ms) / 1000;
        // Finds how far the current recharge interval had run at the last access. With an interval
        // of 300 s, a gap of 700 s is 100 s into a period, so the first one lasts 200 s. std::fmod
        // keeps the sign of its first argument, so an access dated before the recharge gives a
        // negative rest, which one added interval brings back into range: -50 becomes 250, leaving
        // 50 s.
        double into = std::fmod(diffS, RECHARGE_INTERVAL_S);
        if (into < 0) into += RECHARGE_INTERVAL_S;
        startEnergyPeriod(RECHARGE_INTERVAL_S - static_cast<int>(std::floor(into)));
    } else {
        // At full energy, or without a player, nothing needs to tick. The subscription goes before
        // the timer it listens to.
        _timerSubs.clear();
        if (_energyTimer) _energyTimer->stop();
        _energyTimer.reset();
    }
}

// The timer ticks once a second, so the repeats still to come are the seconds left. Without a
// timer the answer is 0.
int UserManager::secondsToNextEnergy() const {
    return _energyTimer ? _energyTimer->repeatCount() - _energyTimer->currentCount() : 0;
}

// Starts a new timer of the given number of one-second ticks, replacing the running one. The old
// subscription is dropped first because it belongs to the timer about to be destroyed.
void UserManager::startEnergyPeriod(int seconds) {
    _timerSubs.clear();
    _energyTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(1000, seconds, _ticker);
    _timerSubs.push_back(_energyTimer->addEventListener(tarnwick::utils::TimerEvent::TIMER_COMPLETE,
                                                        [this](rt::Event&) { onEnergyPeriodEnd(); }));
    _energyTimer->start();
}

void UserManager::onEnergyPeriodEnd() {
    if (!_user) return;
    updateUserEnergy(_user->energy() + RECHARGE_AMOUNT);
    // The player and timer are checked again because updateUserEnergy dispatches an event whose
    // listeners may change either. The same timer is reused, but its repeat count has to be set
    // back to the full interval, since the first period after setUser may have been shorter. At
    // full energy it is not restarted.
    if (_user && _user->energy() < QLMConstants::ENERGY_MAX && _energyTimer) {
        _energyTimer->reset();
        _energyTimer->setRepeatCount(RECHARGE_INTERVAL_S);
        _energyTimer->start();
    }
}

// Callers store the new value before calling this, so a listener that reads the player finds the
// state the event describes.
void UserManager::stat(std::string_view type, double oldValue, double newValue, bool fade) {
    UserStatChangeEvent e(type, oldValue, newValue, fade);
    dispatchEvent(e);
}

// Sets the experience and pays out the levels gained, unlike updateUserXP, which differs only in
// the case of its last letter. Rising three levels at once gives 3 roses and 6
// "magnifyingGlassHint" items, but one LEVEL_UP event.
void UserManager::updateUserXp(int xp) {
    if (!_user || _user->xp == xp) return;
    if (!_shareTextsRead) readShareTexts();
    int old = _user->xp;
    _user->xp = xp;
    stat(UserStatChangeEvent::XP_CHANGE, old, xp);
    int gained = getLevelForXp(xp) - getLevelForXp(old);
    // XP_CHANGE has just run listeners, so the player is tested again before the rewards are
    // added.
    if (gained > 0 && _user) {
        updateUserPremiumCurrency(_user->premiumCurrency + gained);
        _user->addUserItem("magnifyingGlassHint", 2 * gained);
        dispatchEventWith(events::UserEvent::LEVEL_UP);
    }
}

// Stores the figure and sends the stat event without level rewards or a LEVEL_UP event. Sales use
// it for the total the server answers with.
void UserManager::updateUserXP(int xp) {
    if (!_user || _user->xp == xp) return;
    int old = _user->xp;
    _user->xp = xp;
    stat(UserStatChangeEvent::XP_CHANGE, old, xp);
}

void UserManager::updateUserEnergy(int energy) {
    if (!_user || _user->energy() == energy) return;
    int old = _user->energy();
    // Reaching the maximum pauses the recharge, and a fresh full period begins only when the
    // energy leaves the maximum. Spending from an already partial figure, say 40 to 35, leaves the
    // running period alone, so repeated spending does not push the next recharge back.
    if (energy >= QLMConstants::ENERGY_MAX && _energyTimer) _energyTimer->pause();
    if (old == QLMConstants::ENERGY_MAX && energy < QLMConstants::ENERGY_MAX)
        startEnergyPeriod(RECHARGE_INTERVAL_S);
    _user->setEnergy(energy);
    // The event reports the stored figure, not the requested one: with a maximum of 50, going from
    // 48 to a requested 53 is announced as 48 to 50.
    stat(UserStatChangeEvent::ENERGY_CHANGE, old, _user->energy());
}

// The figure is stored as given, with no lower bound, so whether the player can pay has to be
// settled before a price is subtracted.
void UserManager::updateUserGameCurrency(int gold) {
    if (!_user || _user->gameCurrency == gold) return;
    int old = _user->gameCurrency;
    _user->gameCurrency = gold;
    stat(UserStatChangeEvent::GOLD_CHANGE, old, gold);
}

void UserManager::updateUserPremiumCurrency(int roses) {
    if (!_user || _user->premiumCurrency == roses) return;
    int old = _user->premiumCurrency;
    // Spending plays its effect; the count of rose purchases grows where roses are bought.
    if (roses < old) neighbours().playSound("PREMIUM_SPENT");
    _user->premiumCurrency = roses;
    stat(UserStatChangeEvent::ROSES_CHANGE, old, roses);
}

void UserManager::updateUserPearls(int pearls) {
    if (!_user || _user->pearls == pearls) return;
    int old = _user->pearls;
    _user->pearls = pearls;
    stat(UserStatChangeEvent::PEARLS_CHANGE, old, pearls);
}

// The record appeal can only rise here: with a maximum of 120, a value of 100 changes nothing and
// sends no event.
void UserManager::updateMaxAppeal(int appeal) {
    if (!_user || appeal <= _user->maxAppeal) return;
    int old = _user->maxAppeal;
    _user->maxAppeal = appeal;
    stat(UserStatChangeEvent::MAX_APPEAL_CHANGE, old, appeal);
}

int UserManager::calculateTownAppeal(const std::vector<AppealEntry>& objects,
                                     const std::optional<AppealEntry>& moving, bool record, bool fade) {
    // An object adds appeal once it is built and no longer waits for friends; generic entries add
    // none.
    auto counts = [](const AppealEntry& e) {
        return !e.inBuildState && !e.inFriendsRequiredState && !e.generic;
    };
    int sum = 0;
    for (auto& e : objects)
        if (counts(e)) sum += e.appeal;
    // The object being moved is passed apart from the list, and its appeal is added here so that
    // picking it up does not lower the total.
    if (moving && counts(*moving)) sum += moving->appeal;
    // Without `record` the method just computes a sum. With it, the maximum is raised first, so
    // the quest event further down carries a maximum that already includes this total.
    if (record && _user) {
        int old = _user->curAppeal;
        _user->curAppeal = sum;
        updateMaxAppeal(sum);
        stat(UserStatChangeEvent::APPEAL_CHANGE, old, sum, fade);
        // The stat events above ran listeners, so the player is checked again before the maximum
        // is read.
        if (_user) {
            events::StatChangeEvent quest(events::StatChangeEvent::APPEAL_CHANGE, _user->maxAppeal);
            neighbours().questDispatch(quest);
        }
    }
    return sum;
}

void UserManager::updateUserSfxMuted(bool muted) {
    if (!_user || _user->sfxMuted == muted) return;
    _user->sfxMuted = muted;
    // The call takes both audio flags together, so the unchanged music flag is sent along;
    // updateUserMusicMuted does the same in reverse.
    db().call("setAudioSettings", nullptr, _user->sfxMuted, _user->musicMuted);
}

void UserManager::updateUserMusicMuted(bool muted) {
    if (!_user || _user->musicMuted == muted) return;
    _user->musicMuted = muted;
    db().call("setAudioSettings", nullptr, _user->sfxMuted, _user->musicMuted);
}

void UserManager::updateAnimationsEnabled(bool enabled) {
    if (!_user || _user->animationsEnabled == enabled) return;
    _user->animationsEnabled = enabled;
    db().call("setAnimationState", nullptr, enabled);
}

void UserManager::readShareTexts() {
    // Set before the document is looked up, so a missing one is not searched for again on each
    // experience change.
    _shareTextsRead = true;
    auto doc = tarnwick::loading::LoadedXml::find("SHARE_TEXT_XML");
    if (!doc) return;
    for (auto share : doc->document_element().children("Share")) {
        // The first "Level_Up" entry wins. Its title and body are localization keys, turned into
        // text when the post is built.
        if (std::string(share.attribute("name").as_string()) != "Level_Up") continue;
        _shareTitle = share.child("Title").text().as_string();
        _shareBody = share.child("Body").text().as_string();
        _shareImage = share.child("Image").text().as_string();
        return;
    }
}

void UserManager::shareLevelUp() {
    if (!_user) return;
    // Without a social id there is no account to post from, so a login is announced and nothing is
    // shared.
    if (_user->socialId.empty()) {
        neighbours().announce(GameNeighbours::FACEBOOK_LOGIN);
        return;
    }
    if (!_shareTextsRead) readShareTexts();
    auto& loc = tarnwick::utils::Localization::instance();
    tarnwick::core::Props fill{{"username", _user->displayName}, {"level", _user->level()}};
    services::FacebookStreamPost post;
    // An empty key stays an empty string instead of being passed to the localization lookup.
    post.title = _shareTitle.empty() ? std::string() : loc.getString(_shareTitle, fill);
    post.message = _shareBody.empty() ? std::string() : loc.getString(_shareBody, fill);
    post.imageUrl = DatabaseService::iconImageUrl(_shareImage);
    services::FacebookService::instance().streamPublish(post);
    analytics().track({{"category", "Social"}, {"action", "Social Share"}, {"Share Type", "Level Up"}});
}

// ---- Town objects ----

persist::UserTownTile* UserManager::getTownTileAt(int x, int z) {
    if (!_user) return nullptr;
    for (auto& t : _user->townTiles)
        if (t.x == x && t.z == z) return &t;
    return nullptr;
}

// The pointer refers into the player's own tile list, so it must not be kept across anything that
// adds or removes tiles. Null means no player or no tile with this id; getTownTileAt follows the
// same rules.
persist::UserTownTile* UserManager::getTownTileById(double id) {
    if (!_user) return nullptr;
    for (auto& t : _user->townTiles)
        if (t.id == id) return &t;
    return nullptr;
}

// Searches the visited neighbour's town, which is held apart from the player's tiles, and hands
// out read-only records. Null also covers the case that no such town is set.
const persist::UserTownTile* UserManager::getNeighborTownTileAt(int x, int z) const {
    if (!neighborTown) return nullptr;
    for (auto& t : *neighborTown)
        if (t.x == x && t.z == z) return &t;
    return nullptr;
}

// ---- Player actions ----

bool UserManager::run(std::unique_ptr<actions::PlayerAction> action) {
    // False means a null action or one refused by its validation. True covers an action that was
    // started, one that was queued and one that found nothing to do, so it does not say that the
    // server agreed.
    if (!action) return false;
    if (!action->validate(*this)) {
        action->refused(*this);
        return false;
    }
    auto lane = action->lane();
    // Purchases and sales share one place: while either waits for its answer, a further one of
    // both kinds is queued. Free actions skip the queues. Validation has happened by this point
    // and is not repeated when a queued action starts, so apply must cope with a player who
    // changed in the meantime.
    if (lane != actions::PlayerAction::Lane::Free && (_pendingBuy || _pendingSell)) {
        (lane == actions::PlayerAction::Lane::Sale ? _sellQueue : _buyQueue).push_back(std::move(action));
        return true;
    }
    // Nothing to act on: whatever waits behind it goes on.
    if (!start(ActionPtr(std::move(action))) && lane != actions::PlayerAction::Lane::Free) serveQueues();
    return true;
}

bool UserManager::start(const ActionPtr& action) {
    // The local change comes before the call, so the town shows it without waiting for the server;
    // finish undoes it on a refusal. The slot is filled before sending because finish clears it
    // when the answer arrives.
    if (!action->apply(*this)) return false;
    if (action->lane() == actions::PlayerAction::Lane::Purchase) _pendingBuy = action;
    if (action->lane() == actions::PlayerAction::Lane::Sale) _pendingSell = action;
    send(action, action->call());
    return true;
}

void UserManager::send(const ActionPtr& action, actions::PlayerAction::Call call) {
    // The answer can come after the manager is gone, so the callback tests this token before it
    // uses `this`. The shared pointer it captures keeps the action alive for as long as the call
    // is under way.
    auto life = _life.weak();
    db().call(
        call.operation,
        [this, life, action](const rt::Value& result, const services::DatabaseOperation& op) {
            if (!life) return;
            // An action may need several calls. Each agreed answer can yield a further one, sent
            // through this same method, and finish runs when there is none left or when a step is
            // refused.
            if (action->agreedBy(result))
                if (auto next = action->followUp()) {
                    send(action, std::move(*next));
                    return;
                }
            finish(action, result, op);
        },
        std::move(call.args));
}

void UserManager::finish(const ActionPtr& action, const rt::Value& answer,
                         const services::DatabaseOperation& op) {
    // Slots are compared with this very action because setUser may have emptied them and another
    // action may have moved in. A late answer must not free a place it does not hold.
    if (_pendingBuy == action) _pendingBuy.reset();
    if (_pendingSell == action) _pendingSell.reset();
    bool agreed = action->agreedBy(answer);
    if (agreed)
        action->settle(*this, answer);
    else
        action->undo(*this, answer, op);
    // The next queued action starts only after this one has been settled or undone, so it is
    // applied to an up-to-date player. The action's own callback comes last, when the queues have
    // already moved on.
    if (action->lane() != actions::PlayerAction::Lane::Free) serveQueues();
    if (const auto& answered = action->answered()) answered(agreed);
}

void UserManager::serveQueues() {
    // Goes on until an action occupies a slot or both queues are empty. An action whose apply
    // finds nothing to do leaves the slots free, so the loop moves on to the next. Waiting sales
    // go ahead of waiting purchases.
    while (!_pendingBuy && !_pendingSell) {
        auto& queue = !_sellQueue.empty() ? _sellQueue : _buyQueue;
        if (queue.empty()) return;
        ActionPtr next(std::move(queue.front()));
        // Taken off the queue before it starts, so queuedPurchasePrice no longer counts it while
        // it is being applied.
        queue.pop_front();
        start(next);
    }
}

// ---- Town objects ----

void UserManager::onBuyAndPlaceTile(const TownTile& tile) {
    run(std::make_unique<actions::BuyTileAction>(tile));
}

// Fills just one of the two currencies in the result, and `rosesPay` tells which. An object
// unknown to the town catalogue is priced from default info.
UserManager::QueuedPrice UserManager::purchasePrice(const TownTile& tile, bool& rosesPay) const {
    auto info = neighbours().townObject(tile.objectId).value_or(data::TownObjectInfo{});
    QueuedPrice price;
    rosesPay = false;
    // The shop's price: the sale price in either currency when the sale list holds the object,
    // except for a gold object above the player's level, bought at once for its locked cost.
    int listed = data::SalesItemsLibrary::instance().salePrice(tile.objectId).value_or(info.cost);
    if (info.premium) {
        rosesPay = true;
        price.roses = listed;
    } else if (info.level > userLevel()) {
        // A gold object of level 12 costs a level 10 player its locked cost in roses, even while
        // it is on the sale list.
        rosesPay = true;
        price.roses = info.lockedCost;
    } else {
        price.gold = listed;
    }
    return price;
}

UserManager::QueuedPrice UserManager::queuedPurchasePrice() const {
    QueuedPrice total;
    // Sums the waiting purchases only; the one under way is not in the queue. Each action is asked
    // for its price again on every call, so nothing has to be updated when prices or the player's
    // level change.
    for (const auto& action : _buyQueue) {
        QueuedPrice p = action->price(*this);
        total.gold += p.gold;
        total.roses += p.roses;
    }
    return total;
}

void UserManager::onSellTile(const TownTile& tile) {
    run(std::make_unique<actions::SellTileAction>(tile));
}

void UserManager::onMoveTile(const TownTile& tile, int oldX, int oldZ) {
    run(std::make_unique<actions::MoveTileAction>(tile, oldX, oldZ));
}

void UserManager::onFlipAndMoveTile(const TownTile& before, const TownTile& after) {
    run(std::make_unique<actions::FlipAndMoveTileAction>(before, after));
}

// Adds to an entry already held, or builds one from the town catalogue instead of the item
// library. An object unknown there still gets an entry, made from info that holds little more than
// its id.
void UserManager::addTownObjectToInventory(const std::string& objectId, int quantity) {
    if (!_user) return;
    if (auto* entry = _user->getUserItemByName(objectId)) {
        entry->quantity += quantity;
        return;
    }
    auto info = neighbours().townObject(objectId).value_or(data::TownObjectInfo{objectId});
    persist::RemoteItem item;
    item.internalId = objectId;
    // The object has a single cost, and its premium flag decides whether it is stored as the rose
    // or the gold price.
    if (info.premium)
        item.premiumCost = info.cost;
    else
        item.earnedCost = info.cost;
    item.displayName = info.display;
    item.level = info.level;
    item.type = std::string(data::ItemTypes::ISO);
    persist::UserItem entry;
    entry.userId = _user->userId;
    entry.quantity = quantity;
    entry.item = item;
    _user->items.push_back(std::move(entry));
}

void UserManager::onStoreTile(const TownTile& tile) {
    run(std::make_unique<actions::StoreTileAction>(tile));
}

int UserManager::onPlaceStoredTile(TownTile& tile) {
    // Cleared on the caller's tile before the action is made, so the action is given a tile that
    // is not under construction.
    tile.building = false;
    // Kept as a bool and not as a pointer, because running the action may remove the entry and
    // leave a pointer dangling. The entry is looked up again afterwards for the quantity left; 0
    // means it is gone or was never held.
    bool taken = _user && _user->getUserItemByName(tile.objectId);
    run(std::make_unique<actions::PlaceStoredTileAction>(tile));
    auto* left = taken ? _user->getUserItemByName(tile.objectId) : nullptr;
    return left ? left->quantity : 0;
}

void UserManager::rewardTiles(const std::string& objectId, int quantity) {
    addTownObjectToInventory(objectId, quantity);
}

void UserManager::onTownTileComplete(const TownTile& tile, int appeal, CompletionAnswer answered) {
    recordCompletion("completeTownTile", tile, appeal, false, std::move(answered));
}

void UserManager::onTownTileBuildPurchased(const TownTile& tile, int appeal, CompletionAnswer answered) {
    recordCompletion("purchaseCompleteTownTile", tile, appeal, true, std::move(answered));
}

// Shared by ordinary and bought completions, which differ in the server operation and in whether
// the skip cost is charged. Nothing on the player changes until the server agrees.
void UserManager::recordCompletion(const std::string& operation, const TownTile& tile, int appeal,
                                   bool bought, CompletionAnswer answered) {
    auto info = neighbours().townObject(tile.objectId).value_or(data::TownObjectInfo{});
    // An object that needs neither building time nor friends has no completion to report, so the
    // maximum appeal is raised and success answered at once, without a server call.
    if (info.secondsToBuild <= 0 && info.friends <= 0) {
        updateMaxAppeal(appeal);
        if (answered) answered(true);
        return;
    }
    persist::UserTownTile* record = getTownTileAt(tile.x, tile.z);
    if (!record) {
        QLMConfig::traceString("[UserManager] Got null UserTownTile at (" + std::to_string(tile.x) + "," +
                               std::to_string(tile.z) + ").");
        if (answered) answered(false);
        return;
    }
    auto life = _life.weak();
    // Worked out now but charged when the server agrees; an ordinary completion carries 0, which
    // skips the charge.
    int skipCost = bought ? info.skipCost : 0;
    db().call(
        operation,
        [this, life, skipCost, appeal, answered = std::move(answered)](const rt::Value& result) {
            if (!life) return;
            if (!ok(result) || !_user) {
                if (answered) answered(false);
                return;
            }
            // The tile is searched again by the coordinates in the answer, because the list may
            // have changed during the call and the earlier pointer could be stale.
            if (auto done = townTileIn(result.get("data")))
                if (auto* r = getTownTileAt(done->x, done->z)) r->completedDate = done->completedDate;
            if (skipCost > 0) updateUserPremiumCurrency(_user->premiumCurrency - skipCost);
            updateMaxAppeal(appeal);
            if (answered) answered(true);
        },
        record->id);
}

// ---- Items ----

bool UserManager::canConsumeItem(const data::Item& item) const {
    if (!_user) return false;
    // A hint tool has to be held in a positive quantity, as an entry may stay in the list at 0.
    // Energy items are judged by whether there is room below the maximum; this check does not look
    // at how many are held.
    if (item.type == data::ItemTypes::HINT_TOOL)
        return std::any_of(_user->items.begin(), _user->items.end(), [&](const persist::UserItem& e) {
            return e.item && e.item->internalId == item.internalId && e.quantity > 0;
        });
    return (item.type == data::ItemTypes::ENERGY_GIFT || item.type == data::ItemTypes::ENERGY_STORE) &&
           _user->energy() < QLMConstants::ENERGY_MAX;
}

// Counts ink already on its way as if it had arrived: with a maximum of 50, an energy of 45 and 5
// on the way leave no room for another pour. canConsumeItem has to come first, since it rules out
// a missing player before the energy is read.
bool UserManager::canStartPour(const data::Item& item) const {
    return canConsumeItem(item) && _user->energy() + _inkOnItsWay < QLMConstants::ENERGY_MAX;
}

bool UserManager::consumeItem(const data::Item& item, std::function<void(bool agreed)> answered) {
    auto action = std::make_unique<actions::ConsumeItemAction>(item);
    // Attached before run, which takes ownership of the action. The returned bool only says that
    // the action was accepted; the server's verdict reaches the callback.
    action->onAnswer(std::move(answered));
    return run(std::move(action));
}

void UserManager::showFreeEnergyLimitExceededPopup() {
    auto& loc = tarnwick::utils::Localization::instance();
    neighbours().smallPopup(loc.getString("FREE_INK_LIMIT_TITLE"), loc.getString("FREE_INK_LIMIT_BODY"),
                            true);
}

void UserManager::onSellItem(const std::string& objectId) {
    if (objectId.empty()) return;
    auto life = _life.weak();
    // Here the server is asked first, and gold, experience and item change only after it agrees,
    // so a refusal has nothing to take back.
    db().call(
        "sellItem",
        [this, life, objectId](const rt::Value& result) {
            if (!life || !ok(result) || !_user) return;
            auto info = neighbours().townObject(objectId).value_or(data::TownObjectInfo{});
            updateUserGameCurrency(_user->gameCurrency + info.sellCost());
            // The answer holds the total experience, not a gain, so it is stored as it is, without
            // level rewards.
            if (auto xp = figureIn(result, "xp")) updateUserXP(*xp);
            _user->removeUserItem(objectId, 1);
            dispatchEventWith(events::UserEvent::ITEM_SOLD);
        },
        objectId);
}

void UserManager::handleUserItemSold(int itemId) {
    if (!_user) return;
    persist::UserItem* entry = _user->getUserItemByItemId(itemId);
    if (!entry || !entry->item) return;
    // Price and id are copied first, because the currency event runs listeners and removeUserItem
    // may erase the entry that `entry` points to. This path makes no server call of its own.
    int price = data::Item::fromRemoteItem(*entry->item).getSellCost();
    std::string id = entry->item->internalId;
    updateUserGameCurrency(_user->gameCurrency + price);
    _user->removeUserItem(id, 1);
    dispatchEventWith(events::UserEvent::ITEM_SOLD);
}

// Reports the first entry of the deed type, which is also the one addDeeds adds to, so the two
// agree as long as deeds stay in one entry.
int UserManager::getDeedCount() {
    if (!_user) return 0;
    for (auto& e : _user->items)
        if (e.item && e.item->type == data::ItemTypes::DEED) return e.quantity;
    return 0;
}

void UserManager::addDeeds(int n) {
    if (!_user) return;
    for (auto& e : _user->items)
        if (e.item && e.item->type == data::ItemTypes::DEED) {
            e.quantity += n;
            return;
        }
    // No deed entry exists yet, so one is made under the name "Deed", the same name
    // handleExpansionBought looks for.
    _user->addUserItem("Deed", n);
}

// ---- Purchases ----

void UserManager::handleItemPurchase(const data::Item& item, int quantity, int price, bool roses) {
    if (!_user) return;
    _user->addUserItem(item.internalId, quantity);
    // A price of -1 means the item's own cost. Another price is the total for the whole quantity
    // and is not multiplied: 3 pieces at a price of 25 take 25, and the label ends in "x3".
    int taken = price == -1 ? item.cost : price;
    if (roses)
        updateUserPremiumCurrency(_user->premiumCurrency - taken);
    else
        updateUserGameCurrency(_user->gameCurrency - taken);
    std::string label = price == -1 ? item.display : item.display + "x" + std::to_string(quantity);
    analytics().track(
        {{"category", "Economy"}, {"action", "Item Purchased"}, {"label", label}, {"value", taken}});
}

// Run after the server has agreed to the purchase. If its answer carries no energy figure, the
// item's value is added to the local energy instead. A negative price means the item's own cost.
void UserManager::handleEnergyPurchase(const data::Item& item, const rt::Value& answer, int price) {
    if (!_user) return;
    analytics().track({{"category", "Economy"},
                       {"action", "Energy Purchased"},
                       {"label", item.internalId},
                       {"value", item.cost}});
    analytics().setProperty({{"Last Event", "Energy Purchased"}});
    // The server credited the ink once; its answer to "purchaseItem" says how much the player has.
    updateUserEnergy(figureIn(answer, "energy").value_or(_user->energy() + item.valueAsInt()));
    updateUserPremiumCurrency(_user->premiumCurrency - (price < 0 ? item.cost : price));
}

// Changes the local figures only, adding the gold and then taking the roses; exchangeCurrency is
// the one that also asks the server.
void UserManager::handleCurrencyExchange(const data::Item& item, int price) {
    if (!_user) return;
    analytics().track({{"category", "Economy"},
                       {"action", "Gold Purchased"},
                       {"label", item.display},
                       {"value", item.valueAsInt()}});
    updateUserGameCurrency(_user->gameCurrency + item.valueAsInt());
    updateUserPremiumCurrency(_user->premiumCurrency - (price < 0 ? item.cost : price));
}

void UserManager::exchangeCurrency(const data::Item& item, int price) {
    // The exchange shows at once and is reversed on a refusal: 1000 gold for 10 roses is taken
    // back as -1000 gold and +10 roses. Differences are used instead of the old balances, so
    // whatever else the player earned or spent during the call stays.
    handleCurrencyExchange(item, price);
    auto life = _life.weak();
    // Copied as plain numbers because the item is only a reference and may not outlive the call.
    // The price rule has to match handleCurrencyExchange, or the reversal would give back a
    // different amount.
    int gold = item.valueAsInt(), roses = price < 0 ? item.cost : price;
    db().call(
        "purchaseItem",
        [this, life, gold, roses](const rt::Value& result) {
            if (!life || ok(result) || !_user) return;
            // Refused: the server kept the roses and gave no gold.
            updateUserGameCurrency(_user->gameCurrency - gold);
            updateUserPremiumCurrency(_user->premiumCurrency + roses);
        },
        item.internalId, true);
}

void UserManager::handlePearlPurchase(const data::Item& item) {
    if (!_user) return;
    updateUserPearls(_user->pearls + item.valueAsInt());
    updateUserPremiumCurrency(_user->premiumCurrency - item.cost);
}

void UserManager::handleScenePurchase(const data::Scene& scene) {
    if (!_user) return;
    analytics().track({{"category", "Economy"},
                       {"action", "HOG Purchased"},
                       {"label", scene.display},
                       {"value", scene.premiumCost}});
    updateUserPremiumCurrency(_user->premiumCurrency - scene.premiumCost);
    // The charge dispatches an event, so the player is checked again before the scene is recorded
    // as bought.
    if (_user) _user->boughtScenes.push_back(scene.internalID);
}

void UserManager::handleQuestActionPurchase(int premiumCost) {
    if (_user) updateUserPremiumCurrency(_user->premiumCurrency - premiumCost);
}

void UserManager::handleStaffingPurchase(int gold) {
    if (_user) updateUserGameCurrency(_user->gameCurrency - gold);
}

void UserManager::handleExpansionBought(const persist::UserTownTile& tile, bool roses) {
    if (!_user) return;
    // The requirements depend on the number of expansions owned, so they are read before the new
    // tile is appended; afterwards they would describe the next expansion.
    data::ExpansionRequirements req(getExpansionCount());
    if (roses) {
        updateUserPremiumCurrency(_user->premiumCurrency - req.roses);
    } else {
        updateUserGameCurrency(_user->gameCurrency - req.coins);
        // Lowered in place, so the entry stays in the list even at 0, unlike removeUserItem, which
        // drops it.
        if (auto* deed = _user->getUserItemByName("Deed")) deed->quantity -= req.gems;
    }
    _user->expansionTiles.push_back(tile);
}

// Option 1 costs 500 gold, options 2 and 3 cost 1 and 3 roses, and another option is refused.
// handleRaidJoinPurchase takes the same amounts without checking the balance, so the two have to
// be changed together and this one asked first.
bool UserManager::canJoinRaid(int option) const {
    if (!_user) return false;
    switch (option) {
        case 1:
            return _user->gameCurrency >= 500;
        case 2:
            return _user->premiumCurrency >= 1;
        case 3:
            return _user->premiumCurrency >= 3;
        default:
            return false;
    }
}

void UserManager::handleRaidJoinPurchase(int option) {
    if (!_user) return;
    if (option == 1) updateUserGameCurrency(_user->gameCurrency - 500);
    if (option == 2) updateUserPremiumCurrency(_user->premiumCurrency - 1);
    if (option == 3) updateUserPremiumCurrency(_user->premiumCurrency - 3);
}

// Credits the roses and reports the purchase to the hook, if one is set. The price is computed in
// cents and divided by 100, so 499 is passed on as 4.99.
void UserManager::handlePremiumPurchase(const data::Item& item) {
    if (!_user) return;
    updateUserPremiumCurrency(_user->premiumCurrency + item.valueAsInt());
    analytics().incrementUserProperty({{"Total Rose Purchases", 1}});
    // The price the rose list showed for the pack, in whole money units.
    double price = static_cast<double>(
                       data::MoneyPrice::cents(item, data::ItemLibrary::instance().getBuyableItem(item))) /
                   100;
    if (neighbours().hooks.showRosesPurchased)
        neighbours().hooks.showRosesPurchased(item.valueAsInt(), true, price);
}

void UserManager::checkUnredeemedPurchases() {
    std::vector<services::PlatformPurchase> purchases;
    try {
        auto* platform = services::FacebookService::instance().platformClient();
        // Thrown so that a missing client takes the same route as a failing platform call: a trace
        // line, and no redemption.
        if (!platform) throw std::runtime_error("No platform client.");
        purchases = platform->getUnredeemedPurchases();
    } catch (const std::exception& e) {
        QLMConfig::traceString(std::string("[UserManager] Problem checking unredeemed purchases: '") +
                               e.what() + "'.");
        return;
    }
    auto list = std::make_shared<std::vector<services::PlatformPurchase>>(std::move(purchases));
    // Purchases are redeemed one after another, each step starting the next from its `next`
    // callback. The function refers to itself weakly, because a strong reference would form a
    // cycle that never frees it. The callback given to redeemPurchase holds a strong one, which
    // keeps the chain alive while an answer is awaited.
    auto step = std::make_shared<std::function<void(size_t)>>();
    std::weak_ptr<std::function<void(size_t)>> weakStep = step;
    *step = [this, list, weakStep](size_t i) {
        if (i >= list->size()) return;
        auto self = weakStep.lock();
        if (!self) return;
        redeemPurchase((*list)[i], [self, i] { (*self)(i + 1); });
    };
    (*step)(0);
}

// A purchase that is not "OK" or whose token is already known is skipped and the chain goes on.
// After a failed redemption `next` is not called, so the purchases behind it wait for a later
// check.
void UserManager::redeemPurchase(const services::PlatformPurchase& purchase, std::function<void()> next) {
    if (purchase.result != "OK") {
        if (next) next();
        return;
    }
    // insert reports false when the token is already in the set. It is entered before the call, so
    // a second request for the same purchase is skipped even while the first still waits for its
    // answer.
    if (!_redeemedTokens.insert(purchase.token).second) {
        QLMConfig::traceString("[UserManager] Purchase of item '" + purchase.item + "' already redeemed.");
        if (next) next();
        return;
    }
    auto life = _life.weak();
    db().call(
        "redeemToken2",
        [this, life, purchase, next](const rt::Value& result, const services::DatabaseOperation& op) {
            if (!life) return;
            auto& items = data::ItemLibrary::instance();
            const data::Item* item = items.getItemByName(purchase.item);
            std::string code = DatabaseService::errorCodeOf(result);
            if (code != "NONE") {
                // Released again after an error, so that a later check can try the same purchase
                // once more.
                _redeemedTokens.erase(purchase.token);
                QLMConfig::traceString("[UserManager : Error] Abort redemption. Error code '" + code + "'.");
                if (item && neighbours().hooks.showRosesPurchased)
                    neighbours().hooks.showRosesPurchased(item->valueAsInt(), false, item->cost);
                return;
            }
            // The token the operation carried is compared with the purchase before anything is
            // credited.
            std::string sent = op.arg(0).toString();
            if (sent != purchase.token) {
                // A purchase token redeems roses: the log shows no more than its last four characters.
                QLMConfig::traceString("[UserManager : Error] Abort redemption. Token '" + maskedToken(sent) +
                                       "' does not match the purchase.");
                return;
            }
            if (!item) {
                QLMConfig::traceString("[UserManager : Error] Abort redemption. Cannot find item '" +
                                       purchase.item + "'.");
                return;
            }
            QLMConfig::traceString("[UserManager] Completed purchase of item '" + purchase.item + "'.");
            // The item's type decides what is credited: roses, energy, or a pack whose contents
            // the server lists in "data2".
            if (item->type == data::ItemTypes::CUR)
                handlePremiumPurchase(*item);
            else if (item->type == data::ItemTypes::ENERGY_STORE && _user)
                updateUserEnergy(_user->energy() + item->valueAsInt());
            else if (item->type == data::ItemTypes::PAK)
                applyPack(*item, result.get("data2"));
            if (next) next();
        },
        purchase.token);
}

void UserManager::applyPack(const data::Item& pack, const rt::Value& contents) {
    if (!_user) return;
    auto& items = data::ItemLibrary::instance();
    // With a start position of 0, rfind can match only at the beginning, so this tests for a
    // prefix. In such packs energy items are poured into the player's energy at once; in others
    // they are stored as held items.
    bool payerPromo = pack.internalId.rfind("PayerPromo", 0) == 0;
    bool boughtRoses = false;
    for (auto& raw : contents.listItems()) {
        auto entry = rt::fromValue<persist::UserItem>(raw);
        // Entries without an item are passed over. The player is checked on every round because
        // the updates below dispatch events.
        if (!entry.item || !_user) continue;
        const data::Item* item = items.getItemByName(entry.item->internalId);
        int q = entry.quantity;
        if (!item) {
            // An id missing from the item library is taken for a town object and goes to the
            // inventory as one.
            addTownObjectToInventory(entry.item->internalId, q);
        } else if (item->type == data::ItemTypes::CUR) {
            boughtRoses = true;
            // The item's value is per piece: an entry of 3 with a value of 10 adds 30 roses.
            updateUserPremiumCurrency(_user->premiumCurrency + item->valueAsInt() * q);
        } else if (item->type == data::ItemTypes::CURRENCY_EXCHANGE) {
            updateUserGameCurrency(_user->gameCurrency + item->valueAsInt() * q);
        } else if (payerPromo && (item->type == data::ItemTypes::ENERGY_STORE ||
                                  item->type == data::ItemTypes::ENERGY_GIFT)) {
            updateUserEnergy(_user->energy() + item->valueAsInt() * q);
        } else {
            _user->addUserItem(item->internalId, q);
        }
    }
    // Counted once per pack, however many rose entries it held.
    if (boughtRoses) analytics().incrementUserProperty({{"Total Rose Purchases", 1}});
    auto& loc = tarnwick::utils::Localization::instance();
    neighbours().smallPopup(loc.getString("PURCHASE_SUCCESSFUL"),
                            loc.getString("PURCHASE_SUCCESSFUL_MSG") + "\n" + pack.display, true);
}

// ---- Rewards and gifts ----

void UserManager::handleDailyReward(const persist::ConsecutiveReward& reward, int sunGems) {
    if (!_user) return;
    if (reward.redeemCoins > 0) updateUserGameCurrency(_user->gameCurrency + reward.redeemCoins);
    // Uses the variant with level rewards, so a daily reward that crosses a level also pays out
    // roses and hints.
    if (reward.redeemXp > 0) updateUserXp(_user->xp + reward.redeemXp);
    if (reward.redeemItem) {
        // An item not yet held is entered as a town object; otherwise its entry grows by one.
        if (auto* entry = _user->getUserItemByName(reward.redeemItem->internalId); !entry)
            addTownObjectToInventory(reward.redeemItem->internalId, 1);
        else
            entry->quantity += 1;
    }
    if (sunGems > 0) addDeeds(sunGems);
}

void UserManager::setConsecutiveDays(int days) {
    if (!_user) return;
    _user->consecutiveDays = days;
    events::LoginEvent event(days);
    // Sent on every call, even when the number of days has not changed.
    neighbours().questDispatch(event);
}

void UserManager::handleReward(const QuestReward& reward) {
    if (!_user) return;
    // For money and xp the value is a number in text form, and for an item it is an id. std::atoi
    // gives 0 for text without a leading number, so such a reward adds nothing. A type other than
    // these three is ignored.
    if (reward.rewardType == "money") {
        updateUserGameCurrency(_user->gameCurrency + std::atoi(reward.rewardValue.c_str()));
    } else if (reward.rewardType == "xp") {
        updateUserXp(_user->xp + std::atoi(reward.rewardValue.c_str()));
    } else if (reward.rewardType == "item") {
        // Ids in the item library become ordinary held items; others are treated as town objects.
        if (data::ItemLibrary::instance().getItemByName(reward.rewardValue))
            _user->addUserItem(reward.rewardValue, reward.rewardQuantity);
        else
            rewardTiles(reward.rewardValue, reward.rewardQuantity);
    }
}

void UserManager::handleVisitBonus(const persist::QLMFriend& f, bool gold, bool ink) {
    if (!_user) return;
    // The visit is recorded whether or not a bonus comes with it. The bonuses are 50 gold and 2
    // energy, each with its own flag.
    _user->friendVisits.push_back(f.id);
    if (gold) updateUserGameCurrency(_user->gameCurrency + 50);
    if (ink && _user) updateUserEnergy(_user->energy() + 2);
}

// This and the next two methods only send the amount to the server; they neither change the
// player's figures nor look at the answer.
void UserManager::redeemSilver(int amount) {
    db().call("redeemSilver", nullptr, amount);
}
void UserManager::redeemXP(int amount) {
    db().call("redeemXp", nullptr, amount);
}
void UserManager::redeemGold(int amount) {
    db().call("redeemGold", nullptr, amount);
}

void UserManager::redeemGift(int messageId, std::function<void(bool agreed)> answered) {
    auto life = _life.weak();
    db().call(
        "redeemGift",
        [this, life, answered](const rt::Value& result) {
            // The callback is told the server's verdict even if the manager is gone by then; only
            // the crediting depends on the manager still being there.
            bool agreed = ok(result);
            if (!!life && agreed) {
                const rt::Value& data = result.get("data");
                if (data.isObject()) redeemAGift(rt::fromValue<persist::UserItem>(data));
            }
            if (answered) answered(agreed);
        },
        messageId);
}

void UserManager::redeemAGift(const persist::UserItem& entry) {
    if (!_user || !entry.item) return;
    // The entry's quantity replaces the held one, so it counts as the new total: holding 2 and
    // receiving an entry of 3 gives 3, not 5.
    if (auto* held = _user->getUserItemByName(entry.item->internalId))
        held->quantity = entry.quantity;
    else
        _user->items.push_back(entry);
}

void UserManager::handleGiftSent() {
    auto life = _life.weak();
    db().call("getCurrentTime", [this, life](const rt::Value& result) {
        if (!life || !_user) return;
        // The time is taken from the server when it answers with a date; otherwise the device's
        // clock stands in, in milliseconds since the epoch like other rt::Date values here.
        if (result.isDate()) {
            _user->lastGiftSent = result.asDate();
            dispatchEventWith(events::GiftEvent::GIFT_SENT);
        } else {
            auto now = std::chrono::system_clock::now().time_since_epoch();
            _user->lastGiftSent = rt::Date{
                static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count())};
        }
    });
}

void UserManager::handleGiftFailed() {
    dispatchEventWith(events::GiftEvent::GIFT_FAILED);
}

// ---- Scenes ----

void UserManager::handleScenePlay(const data::Scene& scene, bool pay) {
    if (!_user) return;
    if (pay) {
        updateUserEnergy(_user->energy() - scene.energy);
        analytics().track({{"category", "Game"}, {"action", "Used Energy"}});
    }
    // Compares the energy left after paying: with 12 energy and a cost of 10, the 2 left are too
    // few for another play. The flag on the player keeps the refill from being offered again.
    if (!_user->hasGottenFreeEnergy && _user->energy() < scene.energy) {
        _user->hasGottenFreeEnergy = true;
        showFreeEnergyRefillPopupOnHogClose = true;
    }
    auto& n = neighbours();
    if (!fullScreenSeen && n.platform() == "FACEBOOK" && !n.isFullScreen() && _user->tutorialComplete) {
        // Set before the hook is tried, so the offer counts as made even when no hook is
        // installed.
        fullScreenSeen = true;
        if (n.hooks.offerFullScreen) n.hooks.offerFullScreen();
    }
}

void UserManager::handleSceneReplay(const data::Scene& scene) {
    if (_user) updateUserEnergy(_user->energy() - scene.energy);
}

void UserManager::handlePlayChallenge() {
    if (_user) updateUserEnergy(_user->energy() - QLMConstants::CHALLENGE_ENERGY_COST);
}

void UserManager::onSceneComplete(const std::string& sceneName, int xp, int gold, double score, int pearls) {
    if (!_user) return;
    // This is a reference into the player's mastery list. The best score is copied out before the
    // updates below, because their events run listeners that could append to the list and move it.
    persist::SceneMastery& mastery = _user->getSceneMastery(sceneName);
    if (score > mastery.points) mastery.points = score;
    // The best score and the running sum are kept apart: plays of 300 and 200 leave 300 points and
    // a sum of 500. The mastery level is derived from the sum, and the quest event carries the
    // best.
    mastery.sumPoints += score;
    double best = mastery.points;
    updateUserXp(_user->xp + xp);
    if (_user) updateUserGameCurrency(_user->gameCurrency + gold);
    if (_user) updateUserPearls(_user->pearls + pearls);
    const data::Scene* scene = data::SceneLibrary::instance().getSceneById(sceneName);
    // Sent after experience, gold and pearls are credited, so quest code reads the updated player.
    // A scene the library does not know is reported under the name passed in.
    events::SceneMasteryChangeEvent e(best, scene ? scene->internalID : sceneName);
    neighbours().questDispatch(e);
}

}  // namespace qlm::model
