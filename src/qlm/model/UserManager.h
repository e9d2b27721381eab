// The player-state manager: holds the current player and the level table, and every change of the
// player's figures goes through it and is announced with the old and new value. It regenerates ink
// on a frame-driven timer, counts the town's appeal, pays level-up rewards, keeps the town's objects
// and the inventory in step with the game server (one town purchase or sale with the server at a
// time, sales served first), and books purchases, gifts, rewards and scene results.
//
// The town's purchases, sales, moves, flips, stores and placements from storage, and the use of an
// item, are player actions (model/actions/): `run` judges one, applies it, sends its call and, where
// the server refuses a change already made locally, puts it back. Where the server refuses a gold
// exchange, the local change is put back too.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "qlm/data/Item.h"
#include "qlm/data/Scene.h"
#include "qlm/model/LevelRequirements.h"
#include "qlm/model/TownTile.h"
#include "qlm/model/User.h"
#include "qlm/model/actions/PlayerAction.h"
#include "qlm/persist/ConsecutiveReward.h"
#include "qlm/services/PlatformFacade.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"

namespace qlm::debug {
class UserCheats;
}

namespace qlm::model {

class UserManager : public tarnwick::core::Singleton<UserManager>, public rt::EventDispatcher {
public:
    static constexpr int RECHARGE_INTERVAL_S = 240;
    static constexpr int RECHARGE_AMOUNT = 1;

    UserManager();
    ~UserManager() override;
    static UserManager& instance() { return Singleton::instance(); }

    // The frame ticker of the ink timer (the current one when none); it must outlive the manager.
    void setTicker(tarnwick::core::FrameTicker* ticker) { _ticker = ticker; }
    void init();

    User* user() { return _user ? &*_user : nullptr; }
    void setUser(std::optional<User> user);

    const LevelRequirements& levelReqs() const { return _levels; }
    int getLevelForXp(double xp) const { return _levels.getLevelForXp(xp); }
    int getXpForLevel(int level) const { return _levels.getXpForLevel(level); }
    int userLevel() const { return _user ? getLevelForXp(_user->xp) : 0; }
    int userLevelXp() const { return getXpForLevel(userLevel()); }
    int nextUserLevel() const { return userLevel() + 1; }
    int nextUserLevelXp() const { return getXpForLevel(nextUserLevel()); }
    tarnwick::utils::ExtendedTimer* energyTimer() const { return _energyTimer.get(); }
    // Seconds until the next ink (0 without a timer).
    int secondsToNextEnergy() const;

    std::optional<std::vector<persist::UserTownTile>> neighborTown;
    bool showFreeEnergyRefillPopupOnHogClose = false;
    bool fullScreenSeen = false;
    bool noRechargeHintCheatActive = false;
    // The debug cheats the root attaches at a game login in debug mode (none otherwise).
    std::unique_ptr<debug::UserCheats> userCheats;

    // Statistics.
    void updateUserXp(int xp);
    void updateUserXP(int xp);
    void updateUserEnergy(int energy);
    void updateUserGameCurrency(int gold);
    void updateUserPremiumCurrency(int roses);
    void updateUserPearls(int pearls);
    void updateMaxAppeal(int appeal);
    int calculateTownAppeal(const std::vector<AppealEntry>& objects,
                            const std::optional<AppealEntry>& moving = {}, bool record = true,
                            bool fade = false);
    void updateUserSfxMuted(bool muted);
    void updateUserMusicMuted(bool muted);
    void updateAnimationsEnabled(bool enabled);
    void shareLevelUp();

    // Runs a player action: false when it is refused (nothing changed, nothing sent). A town
    // purchase or sale asked for while another is out waits its turn, sales first.
    bool run(std::unique_ptr<actions::PlayerAction> action);

    // Town objects.
    persist::UserTownTile* getTownTileAt(int x, int z);
    persist::UserTownTile* getTownTileById(double id);
    const persist::UserTownTile* getNeighborTownTileAt(int x, int z) const;
    // The town actions run without a world to judge the placement in (the server judges).
    void onBuyAndPlaceTile(const TownTile& tile);
    void onSellTile(const TownTile& tile);
    void onMoveTile(const TownTile& tile, int oldX, int oldZ);
    void onFlipAndMoveTile(const TownTile& before, const TownTile& after);
    void onStoreTile(const TownTile& tile);
    // The number of the object left in storage.
    int onPlaceStoredTile(TownTile& tile);
    void rewardTiles(const std::string& objectId, int quantity = 1);
    // A completion (by the player, or bought for roses) of the object at the tile's cell. An object
    // with build time or staff is recorded by the server first: only its agreement stores the
    // completion date, raises the highest appeal to `appeal` and (bought) takes the skip price; a
    // refusal, a failed call or a missing record changes nothing. Other objects raise the appeal
    // at once. `answered` hears whether the completion stands.
    using CompletionAnswer = std::function<void(bool agreed)>;
    void onTownTileComplete(const TownTile& tile, int appeal, CompletionAnswer answered = {});
    void onTownTileBuildPurchased(const TownTile& tile, int appeal, CompletionAnswer answered = {});
    bool pendingBuyTileCalls() const { return _pendingBuy != nullptr; }
    bool pendingSellTileCalls() const { return _pendingSell != nullptr; }
    size_t buyQueueLength() const { return _buyQueue.size(); }
    size_t sellQueueLength() const { return _sellQueue.size(); }
    // What the purchases still waiting behind a pending call will take when they go out: they are
    // not yet off the player's figures.
    using QueuedPrice = actions::Price;
    QueuedPrice queuedPurchasePrice() const;
    // The price of a town purchase as it is charged when it goes out; `rosesPay` tells the server.
    QueuedPrice purchasePrice(const TownTile& tile, bool& rosesPay) const;
    // A town object joins the inventory (a stored one, a reward).
    void addTownObjectToInventory(const std::string& objectId, int quantity);

    // Items.
    // An ink bottle while the inkwell is not full; a scene power-up while the player holds one.
    bool canConsumeItem(const data::Item& item) const;
    // One off the item, then "consumeItem" (an actions::ConsumeItemAction); false when the item may
    // not be used (for an ink bottle, with the "ENERGY_FULL_ALREADY" popup). `answered` hears whether
    // the server agreed (a refusal has given the item back).
    bool consumeItem(const data::Item& item, std::function<void(bool agreed)> answered = {});
    // Ink bottles poured from the satchel: the ink of each is on its way from the press to the
    // consumption. Another bottle may be started only while the ink and the ink on its way stay
    // below the maximum.
    bool canStartPour(const data::Item& item) const;
    void startPour(int ink) { _inkOnItsWay += ink; }
    void endPour(int ink) { _inkOnItsWay = std::max(_inkOnItsWay - ink, 0); }
    int inkOnItsWay() const { return _inkOnItsWay; }
    void showFreeEnergyLimitExceededPopup();
    void onSellItem(const std::string& objectId);
    void handleUserItemSold(int itemId);
    int getDeedCount();
    void addDeeds(int n);

    // Purchases.
    // Adds the items and takes the price (the item's cost when -1) from the roses, or from the gold
    // when `roses` is false (a pack priced in gold).
    void handleItemPurchase(const data::Item& item, int quantity, int price = -1, bool roses = true);
    // Ink bought for roses: the ink the server's answer to "purchaseItem" carries in `energy`, or
    // without one the ink plus the item's value; roses less its cost.
    // `price` is the roses the player confirmed (the sale price when on sale); -1 takes the cost.
    void handleEnergyPurchase(const data::Item& item, const rt::Value& answer = {}, int price = -1);
    void handleCurrencyExchange(const data::Item& item, int price = -1);
    // The store's gold exchange: booked at once, then "purchaseItem"; a refusal (any error code)
    // takes it back.
    void exchangeCurrency(const data::Item& item, int price = -1);
    void handlePearlPurchase(const data::Item& item);
    void handleScenePurchase(const data::Scene& scene);
    void handleQuestActionPurchase(int premiumCost);
    void handleStaffingPurchase(int gold = 5);
    void handleExpansionBought(const persist::UserTownTile& tile, bool roses);
    int getExpansionCount() const { return _user ? static_cast<int>(_user->expansionTiles.size()) : 0; }
    bool canJoinRaid(int option) const;
    void handleRaidJoinPurchase(int option);
    void handlePremiumPurchase(const data::Item& item);
    void checkUnredeemedPurchases();
    // Redeems a verified purchase's token on the game server. A token redeemed (or being redeemed) in
    // this run is skipped: the same purchase may come from the store's recovery and from the
    // platform's list of unredeemed purchases.
    void redeemPurchase(const services::PlatformPurchase& purchase, std::function<void()> next = {});

    // Rewards and gifts.
    // The day's gold, experience and item of the record, and `sunGems` sun gems.
    void handleDailyReward(const persist::ConsecutiveReward& reward, int sunGems);
    // The player's current streak of login days, announced to the quests as "LoginEvent:LOGIN".
    void setConsecutiveDays(int days);
    void handleReward(const QuestReward& reward);
    void handleVisitBonus(const persist::QLMFriend& friendRecord, bool gold, bool ink);
    void redeemSilver(int amount);
    void redeemXP(int amount);
    void redeemGold(int amount);
    // `answered` hears whether the server agreed (not called when the outcome stays unknown).
    void redeemGift(int messageId, std::function<void(bool agreed)> answered = {});
    void redeemAGift(const persist::UserItem& entry);
    void handleGiftSent();
    void handleGiftFailed();

    // Scenes.
    void handleScenePlay(const data::Scene& scene, bool pay = true);
    void handleSceneReplay(const data::Scene& scene);
    void handlePlayChallenge();
    void onSceneComplete(const std::string& sceneName, int xp, int gold, double score, int pearls);

private:
    void recordCompletion(const std::string& operation, const TownTile& tile, int appeal, bool bought,
                          CompletionAnswer answered);
    using ActionPtr = std::shared_ptr<actions::PlayerAction>;
    // Applies the action and sends its call; false when it found nothing to act on.
    bool start(const ActionPtr& action);
    void send(const ActionPtr& action, actions::PlayerAction::Call call);
    void finish(const ActionPtr& action, const rt::Value& answer, const services::DatabaseOperation& op);
    void stat(std::string_view type, double oldValue, double newValue, bool fade = false);
    void startEnergyPeriod(int seconds);
    void onEnergyPeriodEnd();
    void serveQueues();
    void readShareTexts();
    void applyPack(const data::Item& pack, const rt::Value& contents);

    tarnwick::core::FrameTicker* _ticker = nullptr;
    std::optional<User> _user;
    LevelRequirements _levels;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _energyTimer;
    std::vector<rt::Subscription> _timerSubs;
    // The town purchase and sale in flight, and those waiting behind them.
    ActionPtr _pendingBuy;
    ActionPtr _pendingSell;
    std::deque<std::unique_ptr<actions::PlayerAction>> _buyQueue;
    std::deque<std::unique_ptr<actions::PlayerAction>> _sellQueue;
    bool _shareTextsRead = false;
    std::string _shareTitle, _shareBody, _shareImage;
    std::set<std::string> _redeemedTokens;
    rt::LifeToken _life;
    int _inkOnItsWay = 0;
};

}  // namespace qlm::model
