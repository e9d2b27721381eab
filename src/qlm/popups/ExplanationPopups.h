// The popups that explain the town's measures when the player touches them on the town HUD (and,
// for the enchantment, when the tutorial asks): enchantment, the two currencies, experience and
// ink. Each is a symbol of the generic popup library with a title ("titleText"), one or two body
// paragraphs, a button label ("btn_txt") and two buttons ("CloseBtn", "ContinueBtn") that both
// close it. Sized by the UI scale, priority 1; none records a choice or leads anywhere else.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace pugi {
class xml_node;
}
namespace rt::anim {
class Movie;
}

namespace qlm::popups {

// What the four have in common: the texts, both closing buttons and their release.
class ExplanationPopup : public ui::QLMPopup {
public:
    static constexpr const char* BUTTON_KEY = "ENCHANTMENT_EXPLINATION_BUTTON";
    // A body paragraph: the placeholder child and its text's key.
    using Paragraph = std::pair<std::string_view, std::string_view>;

    ~ExplanationPopup() override;

    const std::shared_ptr<ui::QLMTextField>& titleTxt() const { return _titleTxt; }
    const std::shared_ptr<ui::QLMTextField>& buttonTxt() const { return _buttonTxt; }
    // The body text on the child `name`, or none.
    ui::QLMTextField* message(std::string_view name) const;
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMButton* continueBtn() const { return _continueBtn.get(); }

    void onDispose() override;

protected:
    ExplanationPopup(std::string_view symbol, std::string_view titleKey, std::vector<Paragraph> paragraphs);

private:
    std::shared_ptr<ui::QLMTextField> _titleTxt, _buttonTxt;
    std::vector<std::pair<std::string, std::shared_ptr<ui::QLMTextField>>> _messages;
    std::unique_ptr<ui::QLMButton> _closeBtn, _continueBtn;
};

// Enchantment: the town's appeal, which unlocks more scenes. Its animation plays once per showing.
class EnchantmentExplanationPopup : public ExplanationPopup {
public:
    static constexpr std::string_view SYMBOL = "UnlockMoreFables";
    static constexpr std::string_view TUTORIAL_ELEMENT = "showEnchantmentExplanation";
    EnchantmentExplanationPopup();
    // Shows the popup through the popup manager when a tutorial event holds TUTORIAL_ELEMENT;
    // true when it did.
    static bool showForTutorialEvent(const pugi::xml_node& event);
    void onPopupShown() override;
    rt::anim::Movie* animation() const;
    void onDispose() override;

private:
    std::shared_ptr<rt::anim::Movie> _anim;
};

// Gold and roses together, from either currency's icon.
class CurrencyExplanationPopup : public ExplanationPopup {
public:
    static constexpr std::string_view SYMBOL = "HintPopup_Currency";
    CurrencyExplanationPopup();
};

class XpExplanationPopup : public ExplanationPopup {
public:
    static constexpr std::string_view SYMBOL = "HintPopup_XP";
    XpExplanationPopup();
};

class InkExplanationPopup : public ExplanationPopup {
public:
    static constexpr std::string_view SYMBOL = "HintPopup_Ink";
    InkExplanationPopup();
};

}  // namespace qlm::popups
