// A notice on the loader library's "MessagePopup": a title, a message and, unless told otherwise,
// a Continue button that closes it. Without the button the player cannot close it; its owner does.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class LoadingMessagePopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "MessagePopup";

    LoadingMessagePopup(std::string title, std::string message, bool showContinue = true);
    ~LoadingMessagePopup() override;

    ui::QLMTextField* titleTxt() const { return _title.get(); }
    ui::QLMTextField* messageTxt() const { return _message.get(); }
    ui::QLMButton* continueBtn() const { return _continue.get(); }

    void onDispose() override;

private:
    std::shared_ptr<ui::QLMTextField> _title, _message;
    std::unique_ptr<ui::QLMButton> _continue;
};

}  // namespace qlm::popups
