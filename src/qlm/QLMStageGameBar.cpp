// The game root's answers to the game bar and the platform's requests: the currency lists (roses,
// gold, ink) opened through one road, which first brings the shop's library with the loading
// notice when it is not there yet, and the platform's "add roses" and "free gifts" requests, each
// answered by its popup once at a time and ignored while a scene, a loading screen or the tutorial
// holds the screen.
#include "qlm/QLMStage.h"

#include <stdexcept>
#include <utility>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStageParts.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyPagesPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/popups/LoadingMessagePopup.h"
#include "qlm/popups/PurchasePopup.h"
#include "qlm/popups/SocialScreens.h"
#include "qlm/services/FacebookService.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm {

using namespace stage_parts;

bool QLMStage::gameBarRequestIgnored(std::string_view library, bool shown) const {
    return tutorial::TutorialController::isActive() || !tarnwick::ui::UiLibraries::library(library) ||
           _qlmhog || (_loadingScreen && _loadingScreen->isLoading()) || shown;
}

namespace {
// The asset group that brings the shop's library.
constexpr const char* SHOP_GROUP = "permanent_notNeededForTut";
constexpr double SHOP_POLL_SECONDS = 0.1;

std::shared_ptr<ui::QLMPopup> makePurchaseList(popups::PurchaseList list,
                                               std::shared_ptr<ui::QLMPopup> from) {
    switch (list) {
        case popups::PurchaseList::Ink:
            return std::make_shared<popups::BuyPagesPopup>(std::move(from));
        case popups::PurchaseList::Roses:
            return std::make_shared<popups::BuyRosePopup>(std::move(from));
        case popups::PurchaseList::Gold:
            break;
    }
    return std::make_shared<popups::BuyGoldPopup>(std::move(from));
}
}  // namespace

void QLMStage::openPurchaseList(popups::PurchaseList list, std::shared_ptr<ui::QLMPopup> from) {
    if (tarnwick::ui::UiLibraries::library(tarnwick::loading::AssetKeys::SHOP_UI)) {
        QLMPopupManager::instance().showPopup(makePurchaseList(list, std::move(from)));
        return;
    }
    // The caller parks its screen as the list would have it parked.
    if (from) from->dontDispose = true;
    auto& loader = GlobalLoader::instance();
    if (loader.requireAssets(SHOP_GROUP)) loader.start();
    std::shared_ptr<ui::QLMPopup> notice;
    try {
        auto& loc = tarnwick::utils::Localization::instance();
        notice = std::make_shared<popups::LoadingMessagePopup>(
            loc.getString("PURCHASE_LIST_WAIT_TITLE"), loc.getString("PURCHASE_LIST_WAIT_BODY"), true);
        QLMPopupManager::instance().showPopup(notice);
    } catch (const std::exception& e) {
        trace(std::string("no notice while the shop's library loads: ") + e.what());
    }
    awaitTheShopLibrary(list, std::move(from), notice, false);
}

void QLMStage::awaitTheShopLibrary(popups::PurchaseList list, std::shared_ptr<ui::QLMPopup> from,
                                   std::weak_ptr<ui::QLMPopup> notice, bool processed) {
    later(SHOP_POLL_SECONDS,
          [this, list, from = std::move(from), notice = std::move(notice), processed]() mutable {
              auto shown = notice.lock();
              if (shown && shown->closed()) {
                  // The player gave up waiting.
                  if (from) popups::PurchasePopup::returnTo(std::move(from));
                  return;
              }
              auto& loader = GlobalLoader::instance();
              if (tarnwick::ui::UiLibraries::library(tarnwick::loading::AssetKeys::SHOP_UI)) {
                  if (shown) shown->close();
                  QLMPopupManager::instance().showPopup(makePurchaseList(list, std::move(from)));
                  return;
              }
              // Downloaded while the first scene holds processing back: processed now, once.
              if (!processed && loader.isLoaded(std::string(tarnwick::loading::AssetKeys::SHOP_UI))) {
                  processed = true;
                  loader.processAssets();
              }
              awaitTheShopLibrary(list, std::move(from), std::move(notice), processed);
          });
}

void QLMStage::tryBuyRoses() {
    if (gameBarRequestIgnored(tarnwick::loading::AssetKeys::SHOP_UI, _rosesPopupIsShown)) return;
    auto& popups = QLMPopupManager::instance();
    if (auto& current = popups.currentPopup()) current->close();
    auto list = std::make_shared<popups::BuyRosePopup>();
    auto weak = _life.weak(this);
    _platformSubs.rosesPopup =
        list->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [weak](rt::Event&) {
            if (auto self = weak.get()) self->_rosesPopupIsShown = false;
        });
    popups.showPopup(list);
    _rosesPopupIsShown = true;
}

void QLMStage::trySendGift() {
    if (gameBarRequestIgnored(tarnwick::loading::AssetKeys::ISO_HUD, _giftPopupIsShown)) return;
    _giftPopupIsShown = true;
    auto weak = _life.weak(this);
    // Granted or refused, the gifts tab opens.
    auto open = [weak] {
        auto self = weak.get();
        if (!self) return;
        QLMStage& root = *self;
        auto& popups = QLMPopupManager::instance();
        if (auto& current = popups.currentPopup()) current->close();
        auto screen = popups::SocialScreens::showFriendsScreen(
            [weak](const persist::QLMFriend& friendRecord) {
                if (auto again = weak.get()) again->onVisitFriend(friendRecord);
            },
            std::string(popups::FriendsPopup::GIFTS));
        root._platformSubs.giftPopup =
            screen->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [weak](rt::Event&) {
                if (auto again = weak.get()) again->_giftPopupIsShown = false;
            });
    };
    services::FacebookService::instance().CheckPermissionAndShowRequest(
        services::FacebookPermissions::PERMISSION_TYPE_USER_FRIENDS, open, open);
}

}  // namespace qlm
