// A popup that asks the player one question and never acts on the answer itself: the button that
// closed it is kept as `choice` (OK for the confirming button, CLOSE for the close button, none
// when it went away any other way). The opener reads it on the popup's close event.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "qlm/ui/QLMPopup.h"

namespace qlm::ui {

class ChoicePopup : public QLMPopup {
public:
    static constexpr std::string_view OK = "OK";
    static constexpr std::string_view CLOSE = "CLOSE";

    using QLMPopup::QLMPopup;

    const std::optional<std::string>& choice() const { return _choice; }

protected:
    std::optional<std::string> _choice;
};

}  // namespace qlm::ui
