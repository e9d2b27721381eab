// The game root's town screens: the HUD's buttons, level-ups, the realms map, the shop and the
// satchel with their placements, the friends screen and visits, quests and chapter wraps, the daily
// sale and the sponsored ink.
#include "qlm/QLMStage.h"

#include <stdexcept>
#include <utility>

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "qlm/QLMStageParts.h"
#include "qlm/RootQuestHost.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/ChapterCompletePopup.h"
#include "qlm/popups/InventoryPopup.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/popups/PlatformSwitchReminder.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/QuestListPopup.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/SalesPackPopup.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/SocialScreens.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/popups/events/SceneSelectEvent.h"
#include "qlm/popups/events/ShopEvent.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm {

using namespace stage_parts;

// Both return to the town and a due free-refill notice come first: reloadIso calls this only when
// that notice was not shown. Nothing appears without a user, when the reminder is not due, when
// the platformSwitchReminder hook is empty, or when the hook makes no popup.
void QLMStage::remindOfOtherPlatform() {
    const auto* user = model::UserManager::instance().user();
    if (!user || !popups::PlatformSwitchReminder::shouldRemind(*user)) return;
    const auto& make = popups::ScreenNeighbours::instance().hooks.platformSwitchReminder;
    if (auto reminder = make ? make() : nullptr) QLMPopupManager::instance().showAtDeepest(reminder);
}

// Must run again for each new HUD, because the listeners sit on that HUD's asset. reinstantiateHud
// clears _hudSubs before it disposes the old HUD, so the list holds subscriptions of the current
// HUD alone.
void QLMStage::addButtonEventListeners() {
    if (!_isoHUD || !_isoHUD->asset()) return;
    using popups::events::QuestDetailsSelectEvent;
    auto& hud = *_isoHUD->asset();
    _hudSubs +=
        hud.addEventListener(iso::IsoHUDEvent::REALMS_CLICK, [this](rt::Event& e) { showRealmsMap(&e); });
    _hudSubs += hud.addEventListener(iso::IsoHUDEvent::SHOP_CLICK, [this](rt::Event& e) { showShop(&e); });
    _hudSubs +=
        hud.addEventListener(iso::IsoHUDEvent::INVENTORY_CLICK, [this](rt::Event&) { showInventory(); });
    _hudSubs +=
        hud.addEventListener(iso::IsoHUDEvent::FRIENDS_CLICK, [this](rt::Event&) { showFriendsScreen(); });
    _hudSubs += hud.addEventListener(iso::IsoHUDEvent::QUEST_CLICK, [this](rt::Event&) { showQuest(); });
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::SUBGROUP_CLICK, [](rt::Event&) {});
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::SUBGROUP_CLAIM, [this](rt::Event& e) {
        if (auto* request = dynamic_cast<QuestDetailsSelectEvent*>(&e)) claimQuest(request->questID());
    });
    // The TASK_GOTO handlers close the open popups first and then open their target; the other way
    // round, closeAllPopups would take the new screen down as well.
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::TASK_GOTO_FRIENDS, [this](rt::Event&) {
        QLMPopupManager::instance().closeAllPopups(true);
        showFriendsScreen();
    });
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::TASK_GOTO_STORE, [this](rt::Event& e) {
        QLMPopupManager::instance().closeAllPopups(true);
        showShop(&e);
    });
    // The event is passed on because a quest task may carry a sceneID, which lets showRealmsMap
    // skip the map and load that scene directly.
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::TASK_GOTO_MAP, [this](rt::Event& e) {
        QLMPopupManager::instance().closeAllPopups(true);
        showRealmsMap(&e);
    });
    _hudSubs += hud.addEventListener(QuestDetailsSelectEvent::TASK_GOTO_ISO,
                                     [](rt::Event&) { QLMPopupManager::instance().closeAllPopups(true); });
    _hudSubs += hud.addEventListener(iso::IsoHUDEvent::HOME_CLICK, [this](rt::Event&) { onHomeClick(); });
}

void QLMStage::onLevelUp() {
    // In a scene (its loading, entry, play or results) the popup waits for the town's return.
    if (_qlmhog) {
        // A flag and not a counter: several level-ups in one scene give one popup. reloadIso
        // clears it and calls onLevelUp again; by then onSceneClosed has reset _qlmhog, so the
        // second call gets past this test. A player who goes from level 4 to 6 in a scene sees one
        // popup, for level 6.
        _levelUpInIso = true;
        return;
    }
    // A popup already waits for the loading screen's close: it covers this level-up too, also when
    // the screen is fading out already.
    if (_townScreenSubs.levelUpLoading.active()) return;
    // Behind a loading screen it waits for the screen's close; more level-ups meanwhile give one
    // popup, with the level of that moment.
    if (_loadingScreen && _loadingScreen->isLoading()) {
        if (!_townScreenSubs.levelUpLoading.active())
            _townScreenSubs.levelUpLoading = _loadingScreen->events().addEventListener(
                RootLoadingScreen::LOAD_SCREEN_CLOSED, [this](rt::Event&) {
                    // The subscription is dropped before the popup is shown, so the active() test
                    // above stops holding back later level-ups.
                    _townScreenSubs.levelUpLoading = {};
                    showLevelUpPopup();
                });
        return;
    }
    showLevelUpPopup();
}

// Reads the level at the moment of showing, not at the moment it was earned, which is what lets
// one popup stand for several level-ups. Without a user or a popup manager the level-up passes
// without a popup and is not kept for later.
void QLMStage::showLevelUpPopup() {
    auto* user = model::UserManager::instance().user();
    if (!user || !QLMPopupManager::exists()) return;
    QLMPopupManager::instance().showPopup(std::make_shared<popups::LevelUpPopup>(user->level()));
}

// A quest event with a sceneID found in the scene library goes straight to onSceneSelected in
// "FIND" mode. A null event, another event type, an empty sceneID or an unknown scene falls
// through to the map.
void QLMStage::showRealmsMap(const rt::Event* hudEvent) {
    if (auto* quest = dynamic_cast<const popups::events::QuestDetailsSelectEvent*>(hudEvent)) {
        if (quest->sceneID && !quest->sceneID->empty()) {
            if (const auto* scene = data::SceneLibrary::instance().getSceneById(*quest->sceneID)) {
                onSceneSelected(SceneSelectEvent(SceneSelectEvent::SELECT_SCENE, *scene, "FIND"));
                return;
            }
        }
    }
    auto map = std::make_shared<popups::RealmsMapPopup>();
    // The two map subscriptions live and die together: whichever of selection or close comes first
    // clears both, so one map starts at most one scene. Both are set before showPopup, so no event
    // of the shown map is missed.
    _sceneSubs.mapSelect = map->addEventListener(SceneSelectEvent::SELECT_SCENE, [this](rt::Event& e) {
        auto& request = static_cast<SceneSelectEvent&>(e);
        // The request is rebuilt as a local value before the subscriptions are cleared, so
        // onSceneSelected does not depend on the event still being dispatched.
        SceneSelectEvent copy(request.type(), request.scene(), request.gameMode());
        _sceneSubs.mapSelect = {};
        _sceneSubs.mapClose = {};
        onSceneSelected(copy);
    });
    _sceneSubs.mapClose =
        map->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [this](rt::Event&) {
            _sceneSubs.mapSelect = {};
            _sceneSubs.mapClose = {};
        });
    QLMPopupManager::instance().showPopup(map);
}

// Opens the shop at one object by posing as a HUD click: showShop reads the object from the
// event's isoID. The event is a local, which is enough because showShop takes the id out before it
// calls the popup. An empty isoId opens the shop with no object chosen.
void QLMStage::shopShop(const std::string& isoId) {
    iso::IsoHUDEvent request(std::string(iso::IsoHUDEvent::SHOP_CLICK), false, false, isoId);
    showShop(&request);
}

void QLMStage::showShop(const rt::Event* hudEvent) {
    std::optional<std::string> objectId;
    // Only a HUD event with a non-empty isoID names an object; in the other cases, a null event
    // included, objectId stays empty.
    if (const auto* request = dynamic_cast<const iso::IsoHUDEvent*>(hudEvent))
        if (request->isoID && !request->isoID->empty()) objectId = request->isoID;
    // The shop's callback can outlive this call, so it holds the root weakly and does nothing once
    // the root is gone.
    auto weak = _life.weak(this);
    popups::ShopPopup::show(objectId, [weak](rt::Event& e, popups::ShopPopup&) {
        auto self = weak.get();
        auto* taken = dynamic_cast<popups::events::ShopEvent*>(&e);
        if (!self || !taken) return;
        // The event type decides how the placement is started: a purchase goes through PURCHASE
        // mode, an object the player already has through INVENTORY mode. Other shop events are
        // ignored here.
        if (e.type() == popups::events::ShopEvent::BUY_ISO_OBJECT)
            self->onIsoPurchasedFromShop(taken->itemId());
        else if (e.type() == popups::events::ShopEvent::GET_ISO_OBJECT_FROM_STORE)
            self->onIsoSelectedFromInventory(taken->itemId());
    });
}

void QLMStage::showInventory() {
    popups::InventoryPopup::show();
}

namespace {

// The town in build mode with the build bar placing, and the object's placement started.
bool startTownPlacement(QLMStage& root, const std::string& itemId, std::string_view mode) {
    // Both the town engine and the HUD are needed; without either, false is returned before
    // anything has changed. A missing bottom build bar does not stop the placement.
    auto engine = root.isoGame() ? root.isoGame()->isoEngine() : nullptr;
    if (!engine || !root.isoHUD()) return false;
    root.isoHUD()->setMode(std::string(iso::IsoHUD::BUILD_MODE));
    if (const auto& bar = root.isoHUD()->buildHUDBottom()) bar->placeMode();
    // Set before startPlacement, so the engine already knows whether this object is being bought
    // or taken from the satchel when the placement begins.
    engine->placementMode = std::string(mode);
    engine->startPlacement(itemId);
    return true;
}

}  // namespace

void QLMStage::onIsoPurchasedFromShop(const std::string& itemId) {
    // No town or no HUD means no placement and therefore no click sound.
    if (!startTownPlacement(*this, itemId, iso::QLMIsoEngine::PURCHASE)) return;
    auto info = iso::TownObjectCatalogue::find(itemId);
    // An object counts as premium if it is marked so or if its level is above the player's: a
    // level 12 object gives a level 10 player the premium sound, a plain level 10 object the
    // ordinary one. An object the catalogue does not know gets the ordinary sound.
    bool premiumClick = info && (info->premium || info->level > model::UserManager::instance().userLevel());
    tarnwick::sound::SoundManager::instance().playSound(
        premiumClick ? "BUY_PREMIUM_CLICK_SFX" : "BUY_CLICK_SFX", tarnwick::sound::SoundTypes::SFX);
}

void QLMStage::onIsoSelectedFromInventory(const std::string& itemId) {
    startTownPlacement(*this, itemId, iso::QLMIsoEngine::INVENTORY);
}

void QLMStage::showFriendsScreen() {
    // The permission answer and the later choice of a friend may both come after the root is gone,
    // so each callback checks the weak handle again.
    auto weak = _life.weak(this);
    // Granted or refused, the screen opens.
    auto open = [weak] {
        if (!weak.get()) return;
        popups::SocialScreens::showFriendsScreen([weak](const persist::QLMFriend& friendRecord) {
            if (auto self = weak.get()) self->onVisitFriend(friendRecord);
        });
    };
    services::FacebookService::instance().CheckPermissionAndShowRequest("user_friends", open, open);
}

void QLMStage::onVisitFriend(const persist::QLMFriend& friendRecord) {
    if (!_isoGame) return;
    // While the expansion controller is active the visit is refused, and the HUD keeps its mode.
    if (auto engine = _isoGame->isoEngine(); engine && engine->expansionControllerActive()) return;
    trace("Visiting friend: " + friendRecord.displayName);
    _isoGame->visitNeighbor(friendRecord);
    // The canvas was made before the first HUD, and the HUD is made again after every scene.
    if (_isoHUD) _isoHUD->setMode(std::string(iso::IsoHUD::VISIT_MODE));
}

// Ends a visit by undoing what onVisitFriend set: the town goes home and the HUD returns to
// ISO_MODE. The friends screen then opens again, whether or not a town or HUD exists.
void QLMStage::onHomeClick() {
    if (_isoGame) _isoGame->goHome();
    if (_isoHUD) _isoHUD->setMode(std::string(iso::IsoHUD::ISO_MODE));
    // The home town's name by the HUD's own rule (the platform's name without a first name).
    if (_isoHUD && _isoHUD->topCenter()) _isoHUD->topCenter()->onSocialUserUpdate();
    showFriendsScreen();
}

// The order matters: the reward is claimed first, then the quest's conversation is shown, then a
// chapter wrap follows. A conversation that cannot be initialized is disposed unshown, and the
// chapter still ends.
void QLMStage::claimQuest(const std::string& questId) {
    auto* quest = _questEngine ? _questEngine->getQuestByID(questId) : nullptr;
    // A refused claim (tasks still open) shows nothing and ends no chapter.
    if (!quest || !quest->tryToClaimReward()) return;
    auto conversation = std::make_shared<popups::QuestConversationPopup>(*_questEngine, rewardNames());
    if (conversation->initialize(questId))
        QLMPopupManager::instance().showPopup(conversation);
    else
        conversation->dispose();
    int chapter = getChapterWrap(questId);
    if (chapter >= 0) handleChapterWrap(chapter);
}

void QLMStage::showQuest() {
    if (!_questEngine || !_questHost) return;
    std::shared_ptr<popups::QuestListPopup> log;
    // Building the log may throw; the failure is traced and the town goes on without the log.
    try {
        log = std::make_shared<popups::QuestListPopup>(*_questEngine, rewardNames(), *_questHost);
    } catch (const std::exception& e) {
        trace(std::string("the quest log could not be built: ") + e.what());
        return;
    }
    log->setModal(false);
    QLMPopupManager::instance().showPopup(log);
}

// Call only once _questHost is set, since the pointer is dereferenced here; showQuest tests it for
// itself.
popups::QuestDetailsHost& QLMStage::questHost() const {
    return *_questHost;
}

// Reads the chapter number from an id made of 'c', digits and "wrap", or gives -1: "c12wrap" gives
// 12, while "cwrap", "c1xwrap" and "q12wrap" give -1. Zero is a valid result, which is why
// claimQuest tests for chapter >= 0.
int QLMStage::getChapterWrap(const std::string& questId) {
    constexpr std::string_view suffix = "wrap";
    // The shortest id that passes has six characters, one digit between 'c' and the suffix, so the
    // digits below are never empty.
    if (questId.size() < 2 + suffix.size() || questId.front() != 'c' || !questId.ends_with(suffix)) return -1;
    std::string_view digits(questId.data() + 1, questId.size() - 1 - suffix.size());
    // At most six digits keep the sum at 999999 or below, so the int cannot overflow.
    if (digits.size() > 6) return -1;
    int chapter = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        chapter = chapter * 10 + (c - '0');
    }
    return chapter;
}

void QLMStage::handleChapterWrap(int chapter) {
    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.track({{"category", "Game"}, {"action", "Chapter Quests Complete"}, {"value", chapter}});
    analytics.setProperty({{"Last Event", "Chapter Complete"}});
    dispatchEventWith(CHAPTER_COMPLETE_EVENT);
    QLMPopupManager::instance().showPopup(std::make_shared<popups::ChapterCompletePopup>(chapter));
}

void QLMStage::getSpecificPack(int packId) {
    getDailySale(packId);
}

// Without a packId the service is called with no argument and picks the sale itself; with one, the
// id goes along. The answer arrives through a callback that holds the root weakly.
void QLMStage::getDailySale(std::optional<int> packId) {
    auto weak = _life.weak(this);
    auto answer = [weak](const rt::Value& r) {
        auto self = weak.get();
        if (!self) return;
        // "NONE" is the code for no error; any other code ends the request with a trace and leaves
        // _packItem as it was.
        if (services::DatabaseService::errorCodeOf(r) != "NONE") {
            self->trace("no sale available");
            return;
        }
        const auto* item = data::ItemLibrary::instance().getItemByName(r.get("data").toString());
        auto& root = *self;
        // Written even when the name is unknown to the item library, so a pack from an earlier
        // sale does not linger in _packItem.
        root._packItem = item ? std::optional<data::Item>(*item) : std::nullopt;
        if (!item) return;
        auto popup = std::make_shared<popups::SalesPackPopup>(*item);
        // The popup's own close listener holds the popup weakly; a shared pointer there would make
        // the popup keep itself alive.
        std::weak_ptr<popups::SalesPackPopup> weakPopup = popup;
        root._townScreenSubs.salePackClose =
            popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [weak, weakPopup](rt::Event&) {
                auto again = weak.get();
                auto closed = weakPopup.lock();
                if (!again || !closed) return;
                // The root and the popup are already held in locals, so dropping the subscription
                // that owns this callback takes nothing away from the next line.
                again->_townScreenSubs.salePackClose = {};
                again->onSalePackClosed(closed->packItem(), closed->choice());
            });
        QLMPopupManager::instance().showPopup(popup);
    };
    if (packId)
        services::DatabaseService::instance().call("getDailySale", std::move(answer), *packId);
    else
        services::DatabaseService::instance().call("getDailySale", std::move(answer));
}

// A popup closed without a choice has an empty optional, which is unequal to OK and so buys
// nothing.
void QLMStage::onSalePackClosed(const data::Item& pack, const std::optional<std::string>& choice) {
    if (choice != popups::SalesPackPopup::OK) return;
    // Raised before buy, so an answer that came during the call would clear the flag instead of
    // being overwritten by it.
    _purchasePopupShowing = true;
    // Every answer clears the flag; one that is not a verified "OK" shows the purchase-failed message.
    popups::PurchaseRoot::instance().buy(pack.internalId, &popups::BuyRosePopup::onStoreAnswer);
}

// Reached from reloadIso when the player has less energy than a scene costs. The opportunity is
// tracked even if no offer exists; the "Offered" event is sent only when one is available, so the
// two can be compared.
void QLMStage::offerSponsoredInk() {
    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.track({{"category", "Game"}, {"action", "Incentivized Ad Opportunity"}, {"label", "Energy"}});
    auto& offers = halcyra::platform::P2::instance().offerManager();
    if (!offers.isOfferAvailable()) return;
    if (_isoHUD && _isoHUD->topRight()) _isoHUD->topRight()->showDodevedoroOffer();
    tarnwick::core::Props offered{
        {"category", "Game"}, {"action", "Incentivized Ad Offered"}, {"label", "Energy"}};
    // provider and cpm are added only when there is a best offer; otherwise the event goes out
    // without them.
    if (auto best = offers.getCurrentBest()) {
        offered["provider"] = best->name();
        offered["cpm"] = best->weight();
    }
    analytics.track(offered);
}

}  // namespace qlm
