/*
 * Builds the link's two message boxes and hands them to the game's popup manager, after checking
 * that their art can be created. Each box gets a close subscription, kept in a member so that it
 * outlasts the call that showed the box, and whenClosed lets it run the caller's callback at most
 * once.
 */
#include "qlm/services/SmallPopupLinkPopups.h"

#include <memory>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/QLMConfig.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::services {

using qlm::ui::GenericSmallPopup;
using qlm::ui::QLMPopupManager;
using tarnwick::ui::AnimPopupEvent;

namespace {

// Runs `onClose` once, when the popup announces its closing.
rt::Subscription whenClosed(GenericSmallPopup& popup, std::function<void()> onClose) {
    auto pending = std::make_shared<std::function<void()>>(std::move(onClose));
    return popup.addEventListener(AnimPopupEvent::POPUP_CLOSE, [pending](rt::Event&) {
        if (!*pending) return;
        // The callback leaves the shared slot before it runs, so a second close event, even one
        // raised from inside the callback, finds the slot empty and stops at the check above. A
        // null onClose stops there too.
        auto run = std::move(*pending);
        *pending = nullptr;
        run();
    });
}

bool isSmallPopupTitled(const tarnwick::ui::AnimPopup* popup, const std::string& title) {
    // The cast yields null for no popup and for other popup kinds, and a box without a title text
    // matches nothing.
    auto* small = dynamic_cast<const GenericSmallPopup*>(popup);
    return small && small->titleTxt() && small->titleTxt()->text() == title;
}

}  // namespace

bool SmallPopupLinkPopups::artAvailable() {
    // The same lookup the popup makes: a registered library, else the loader's.
    return tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::GENERIC_POPUP,
                                             GenericSmallPopup::SYMBOL) != nullptr;
}

void SmallPopupLinkPopups::showErrorPopup(const std::string& title, const std::string& message,
                                          std::function<void()> onClose) {
    if (!artAvailable()) {
        QLMConfig::traceString("[SmallPopupLinkPopups] no popup art for the error popup: " + message);
        if (onClose) onClose();
        return;
    }
    auto popup = std::make_shared<GenericSmallPopup>(title, message);
    _errorClose = whenClosed(*popup, std::move(onClose));
    QLMPopupManager::instance().showPopup(popup);
}

void SmallPopupLinkPopups::showOutOfDatePopup(const std::string& title, const std::string& message,
                                              const std::string& buttonText, std::function<void()> onClose) {
    if (!artAvailable()) return;
    auto& manager = QLMPopupManager::instance();
    // A repeated report does not stack a second box on the first: the box in front keeps its own
    // callback and the one passed now is dropped.
    if (isSmallPopupTitled(manager.currentPopup().get(), title)) return;
    auto popup = std::make_shared<GenericSmallPopup>(title, message, buttonText);
    popup->setModal(true);
    if (auto* close = popup->closeBtn(); close && close->asset()) close->asset()->setVisible(false);
    if (auto* cont = popup->continueBtn(); cont && cont->asset()) cont->asset()->setVisible(true);
    _outOfDateClose = whenClosed(*popup, std::move(onClose));
    manager.forcePopup(popup);
}

}  // namespace qlm::services
