// The loading-error notice on the loader library's "ErrorPopup": a title and a message, with the
// built-in English texts when none are given (absent or empty). It has no button and no close
// control: the game stops here until it is restarted.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class LoadingErrorPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "ErrorPopup";
    static constexpr std::string_view DEFAULT_TITLE = "ERROR LOADING";
    static constexpr std::string_view DEFAULT_MESSAGE =
        "An error has occured.  Please refresh.  If problem persists please contact administrator.";

    explicit LoadingErrorPopup(std::optional<std::string> title = std::nullopt,
                               std::optional<std::string> message = std::nullopt);
    ~LoadingErrorPopup() override;

    ui::QLMTextField* titleTxt() const { return _title.get(); }
    ui::QLMTextField* messageTxt() const { return _message.get(); }

    void onDispose() override;

private:
    std::shared_ptr<ui::QLMTextField> _title, _message;
};

}  // namespace qlm::popups
