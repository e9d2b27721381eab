// The store's rose questions at the device UI scale: texts made over the art's placeholders, kept
// by child name, a close button on "CloseBtn" (choice CLOSE) and a buy button (choice OK). The first
// answer closes the popup; later presses change nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "qlm/ui/ChoicePopup.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class QuestionPopup : public ui::ChoicePopup {
public:
    ~QuestionPopup() override;

    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMButton* buyBtn() const { return _buyBtn.get(); }
    // The text made on the child `name` ("cost_txt", "messageText", ...); null when none.
    ui::QLMTextField* text(const std::string& name) const;

    void onDispose() override;

protected:
    // Ink on the parchment.
    static constexpr uint32_t TEXT_COLOUR = 0x4D4134;

    // The popup on the symbol of the animation library `library`; throws when it is not loaded.
    QuestionPopup(std::string_view library, std::string_view symbol);

    void addText(const char* child, std::string value, const ui::QLMTextField::Style& style);
    // The two buttons; the buy button on `buyChild`, labelled when a label is given.
    void addButtons(const char* buyChild, std::optional<std::string> buyLabel = std::nullopt);

private:
    void answer(std::string_view choice);

    std::unique_ptr<ui::QLMButton> _closeBtn, _buyBtn;
    std::map<std::string, std::shared_ptr<ui::QLMTextField>> _texts;
};

}  // namespace qlm::popups
