// The game-server link's popups on the game's small message box, shown through the game popup
// manager. The error popup is queued like any other; its continue and close buttons close it. The
// out-of-date popup is modal, shows
// only its continue button and is forced to the front. Both report their closing once, through the
// popup's own close event. When the generic popup art is not loaded nothing is shown: the error
// popup then reports itself closed at once so that a later error can try again; the out-of-date
// popup stays unreported.
#pragma once

#include <functional>
#include <string>

#include "qlm/services/LinkPopups.h"
#include "runtime/events/Subscription.h"

namespace qlm::services {

class SmallPopupLinkPopups : public LinkPopups {
public:
    SmallPopupLinkPopups() = default;
    ~SmallPopupLinkPopups() override = default;
    SmallPopupLinkPopups(const SmallPopupLinkPopups&) = delete;
    SmallPopupLinkPopups& operator=(const SmallPopupLinkPopups&) = delete;

    void showErrorPopup(const std::string& title, const std::string& message,
                        std::function<void()> onClose) override;
    void showOutOfDatePopup(const std::string& title, const std::string& message,
                            const std::string& buttonText, std::function<void()> onClose) override;

    // True when the small popup's symbol can be had from the generic popup library.
    static bool artAvailable();

private:
    rt::Subscription _errorClose, _outOfDateClose;
};

}  // namespace qlm::services
