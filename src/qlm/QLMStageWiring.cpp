// The game root's wiring, made once by its constructor: the hooks through which the game-server
// service, the player model, the scene screens, the currency lists and the social screens reach
// the root, each holding the root weakly, and the platform client and facade they use.
#include "qlm/QLMStage.h"

#include <stdexcept>
#include <utility>

#include "com/halcyra/platform/offers/DodevEdoroOfferHandler.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/sound/SoundTypes.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMStageParts.h"
#include "qlm/ResolutionTracker.h"
#include "qlm/RootQuestHost.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/model/UserManagerPlayerStats.h"
#include "qlm/popups/ConnectionLostPopup.h"
#include "qlm/popups/InkAndConfirmationPopups.h"
#include "qlm/popups/PermissionRequestPopup.h"
#include "qlm/popups/PlatformSwitchReminder.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/SceneUnlockedPopup.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/SocialScreens.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "qlm/services/P2PlatformFacade.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm {

using namespace stage_parts;

void QLMStage::wireHooks() {
    auto& db = services::DatabaseService::instance();
    services::DatabaseService::Hooks hooks;
    hooks.platform = [] { return VERSION; };
    hooks.hasPlayer = [] { return model::UserManager::instance().user() != nullptr; };
    hooks.playerHasSocialId = [] {
        auto* u = model::UserManager::instance().user();
        return u && !u->socialId.empty();
    };
    hooks.storeStaffingRequirements = &QLMStage::storeStaffingRequirements;
    hooks.checkForMessages = [] { data::MessageLibrary::instance().checkForMessages(); };
    // A game-server call whose channel failed waits on the connection-lost screen for its re-send.
    hooks.trackConnectionLost = [](const services::DatabaseOperationPtr& operation,
                                   const services::DatabaseCallback& callback, int retriesLeft) {
        popups::ConnectionLostPopup::trackDBOperation(operation, callback, retriesLeft);
    };
    hooks.isFullScreen = [] { return ResolutionTracker::FULLSCREEN(); };
    hooks.reloadGame = [root = _life.weak(this)] {
        if (auto self = root.get()) self->reloadGame();
    };
    db.setHooks(hooks);
    popups::SocialScreens::installLeaderboard();
    if (_env.linkPopups) db.setPopups(_env.linkPopups);
    db.init(*_env.gameEndpoint, _env.ticker);
    tarnwick::conf::PellSettings::cache = VERSION != FACEBOOK;
    makePlatformClient();
    // The social screens and the player model reach the platform through the facade.
    _platformFacade = std::make_unique<services::P2PlatformFacade>();
    services::FacebookService::instance().setPlatformClient(_platformFacade.get());
    _playerStats = std::make_unique<model::UserManagerPlayerStats>();
    // The service asks for a missing permission through the guide's question.
    services::FacebookService::instance().setPermissionPopup(&popups::PermissionRequestPopup::ask);
    if (_env.partnerOffers) halcyra::platform::DodevEdoroOfferHandler::setPartnerFactory(_env.partnerOffers);

    auto& neighbours = model::GameNeighbours::instance().hooks;
    auto weak = _life.weak(this);
    neighbours.platform = [] { return VERSION; };
    neighbours.announceOnRoot = [weak](std::string_view type) {
        if (auto self = weak.get()) self->dispatchEventWith(type);
        // The scene screens' leaderboards hear the social account's change on their own dispatcher.
        if (type == SOCIAL_USER_UPDATED)
            popups::ScreenNeighbours::instance().dispatchEventWith(
                popups::ScreenNeighbours::SOCIAL_USER_UPDATED);
    };
    // Prices, sale values and levels of town objects, for placements and sales.
    neighbours.townObject = &iso::TownObjectCatalogue::find;
    // The player model's notices (a pack bought, ink already full, a cell that cannot be bought).
    neighbours.showSmallPopup = [](const std::string& title, const std::string& body, bool atBottom) {
        std::shared_ptr<ui::GenericSmallPopup> popup;
        try {
            popup = std::make_shared<ui::GenericSmallPopup>(title, body);
        } catch (const std::exception& e) {
            QLMConfig::traceString(std::string(TAG) + "no notice '" + title + "': " + e.what());
            return;
        }
        if (atBottom)
            QLMPopupManager::instance().showAtDeepest(popup);
        else
            QLMPopupManager::instance().showPopup(popup);
    };
    // What the scene screens and the realms map open of the root's: the store's popups, the lists,
    // the map, the build's word and the tutorial's flag.
    auto& screens = popups::ScreenNeighbours::instance().hooks;
    popups::InkAndConfirmationPopups::install(screens);
    screens.version = [] { return VERSION; };
    screens.showRealmsMap = [weak] {
        if (auto self = weak.get()) self->showRealmsMap();
    };
    screens.showPurchaseList = [weak](popups::PurchaseList list, std::shared_ptr<ui::QLMPopup> from) {
        if (auto self = weak.get()) self->openPurchaseList(list, std::move(from));
    };
    screens.tutorialActive = [] { return tutorial::TutorialController::isActive(); };
    // The level-up's new object and the social upsell's reward are found in the town's catalogue.
    screens.townCatalogue = &iso::TownObjectCatalogue::all;
    screens.shareChapterComplete = [weak](int chapter) {
        auto self = weak.get();
        if (self && self->questEngine()) self->questEngine()->shareChapterComplete(chapter);
    };
    neighbours.questDispatch = [](rt::Event& e) {
        tarnwick::quest::QuestDispatcher::instance().dispatchEvent(e);
    };
    neighbours.playSound = [](const std::string& key) {
        tarnwick::sound::SoundManager::instance().playSound(key, tarnwick::sound::SoundTypes::SFX);
    };
    neighbours.showRealmsMap = [weak] {
        if (auto self = weak.get()) self->showRealmsMap();
    };
    // The scene catalogue's announcement of a scene the town's appeal has opened: its popup queues
    // like any other, and its answer goes back to the catalogue as it closes.
    neighbours.showSceneUnlocked = [](const data::Scene& scene,
                                      std::function<void(const std::string&)> closed) {
        std::shared_ptr<popups::SceneUnlockedPopup> popup;
        try {
            popup = std::make_shared<popups::SceneUnlockedPopup>(scene);
        } catch (const std::exception& e) {
            QLMConfig::traceString(std::string(TAG) + "no scene-unlocked popup: " + e.what());
            return;
        }
        std::weak_ptr<popups::SceneUnlockedPopup> weakPopup = popup;
        // The listener lives as long as the popup it listens to, and answers once.
        popup
            ->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                               [weakPopup, closed = std::move(closed)](rt::Event&) mutable {
                                   auto answer = std::exchange(closed, nullptr);
                                   auto shown = weakPopup.lock();
                                   if (shown && answer) answer(shown->choice().value_or(""));
                               })
            .release();
        QLMPopupManager::instance().showPopup(popup);
    };

    // What the currency lists ask of the root; their purchases go to the platform facade.
    auto& purchases = popups::PurchaseRoot::instance();
    purchases = {};
    purchases.setPurchasePopupShowing = [weak](bool on) {
        if (auto self = weak.get()) self->setPurchasePopupShowing(on);
    };
    purchases.showRealmsMap = [weak] {
        if (auto self = weak.get()) self->showRealmsMap();
    };
    purchases.isRealmsMap = [](const ui::QLMPopup& popup) {
        return dynamic_cast<const popups::RealmsMapPopup*>(&popup) != nullptr;
    };
    purchases.dispatchOnRoot = [weak](rt::Event& e) {
        if (auto self = weak.get()) self->dispatchEvent(e);
    };
    popups::PurchaseRoot::installScreens();

    // The quest screens' requests and checks, and the reminder of the other platform after a
    // scene's results.
    _questHost = std::make_unique<RootQuestHost>(*this, rewardNames());
    screens.platformSwitchReminder = []() -> std::shared_ptr<ui::QLMPopup> {
        try {
            return std::make_shared<popups::PlatformSwitchReminder>(VERSION == FACEBOOK);
        } catch (const std::exception& e) {
            QLMConfig::traceString(std::string(TAG) + "no platform-switch reminder: " + e.what());
            return nullptr;
        }
    };
}

}  // namespace qlm
