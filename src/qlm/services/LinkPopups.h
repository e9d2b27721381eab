// The popups the game-server link opens, behind a small interface so that the link does not depend
// on the popup toolkit: the error popup (a title, a message and a button that closes it) and the
// out-of-date popup (modal, forced to the front, one continue button). `onClose` runs when the popup
// has closed.
#pragma once

#include <functional>
#include <string>

namespace qlm::services {

class LinkPopups {
public:
    virtual ~LinkPopups() = default;

    virtual void showErrorPopup(const std::string& title, const std::string& message,
                                std::function<void()> onClose) = 0;
    // Shows nothing when the popup's art cannot be had, or when the current popup is already a small
    // popup with this title.
    virtual void showOutOfDatePopup(const std::string& title, const std::string& message,
                                    const std::string& buttonText, std::function<void()> onClose) = 0;
};

}  // namespace qlm::services
