// The narrator's popup, on the generic popup library's "TutorialPopup" at the device UI scale,
// modal: a header over "TutorialHeader", a text over "Content_txt", one button on "Continue_btn"
// that closes the popup (an empty button text reads as the localised "OK"), and the narrator
// movie "Tutorial_PopUp" standing at the expression's frame (expression 1 on the first; one below
// the first or past the last on that frame) with its "Rabbit" image shown, while the voice
// "WHITE_RABBIT_<expression>" plays.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::tutorial {

class TutorialPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view LIBRARY = "GENERIC_POPUP";
    static constexpr std::string_view SYMBOL = "TutorialPopup";
    static constexpr std::string_view NARRATOR = "Rabbit";

    TutorialPopup(int expression, const std::string& text, const std::string& buttonText,
                  const std::string& header = "");
    ~TutorialPopup() override;

    // The narrator movie goes to the expression's frame; its children named `name` (any case) show.
    void displayCharacterFrame(std::string_view name, int expression);

    ui::QLMButton* continueBtn() const { return _continue.get(); }
    ui::QLMTextField* headerTxt() const { return _header.get(); }
    ui::QLMTextField* contentTxt() const { return _content.get(); }

    void onDispose() override;

protected:
    // Presses of the continue button call `action` from now on (and nothing else).
    void onContinue(std::function<void()> action);
    static void speak(int expression);

    std::shared_ptr<ui::QLMTextField> _header, _content;
    std::unique_ptr<ui::QLMButton> _continue;
    rt::SubscriptionBag _continueSubs;
};

}  // namespace qlm::tutorial
