// The game's small message box on the generic popup library's "Generic_Small": a title, a
// message, a continue button and a close button, optionally a price with a gold or rose icon (a
// price in roses turns the continue button into the buy button) and a flair picture. The button
// that closes it is kept as `choice`: OK after continue or buy, CLOSE after close, none when it
// closed any other way. Shown at the device UI scale, with a dimming layer behind the box.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "qlm/ui/ChoicePopup.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/ScaledTextButton.h"

namespace qlm::ui {

class GenericSmallPopup : public ChoicePopup {
public:
    static constexpr std::string_view CONTINUE = "CONTINUE";
    static constexpr std::string_view SYMBOL = "Generic_Small";

    // A price that is absent, empty or zero shows no price row. The currency is "Gold" or "Roses".
    GenericSmallPopup(std::optional<std::string> title = std::nullopt,
                      std::optional<std::string> message = std::nullopt, std::string buttonText = "CONTINUE",
                      std::optional<std::string> price = std::nullopt, std::string currency = "Gold",
                      int flairFrame = -1);
    ~GenericSmallPopup() override;

    QLMButton* closeBtn() const { return _closeBtn.get(); }
    QLMButton* continueBtn() const { return _continueBtn.get(); }
    QLMTextField* titleTxt() const { return _titleTxt.get(); }
    QLMTextField* messageTxt() const { return _messageTxt.get(); }
    QLMTextField* priceTxt() const { return _priceTxt.get(); }

    void onDispose() override;

protected:
    std::unique_ptr<QLMButton> _closeBtn;
    std::unique_ptr<ScaledTextButton> _continueBtn;
    std::shared_ptr<QLMTextField> _titleTxt, _messageTxt, _priceTxt;
    std::shared_ptr<rt::DisplayObject> _fadeLayer;
};

}  // namespace qlm::ui
