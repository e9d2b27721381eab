/*
 * Shows short illustrated explanations that differ in their symbol and text keys. A shared base
 * builds the title, the paragraphs and the closing buttons from whatever placeholders the movie
 * has, and the subclasses mostly just pass it their keys. The enchantment one adds an animation,
 * which is held at its first frame until the popup is shown and then runs on the shared juggler.
 * It must leave that juggler before the base takes the rest apart.
 */
#include "qlm/popups/ExplanationPopups.h"

#include <pugixml.hpp>

#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"

namespace qlm::popups {

namespace {

// Returns null for a missing placeholder, so callers can pass the result of child() unchecked.
// Titles are bold at size 30 in the default colour; paragraphs are plain at size 20 in the ink
// colour.
std::shared_ptr<ui::QLMTextField> text(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                       std::string_view key, bool title) {
    if (!placeholder) return nullptr;
    ui::QLMTextField::Style style;
    style.bold = title;
    style.outline = false;
    style.dropShadow = true;
    style.hAlign = rt::HAlign::Center;
    style.vAlign = rt::VAlign::Center;
    style.size = title ? 30 : 20;
    if (!title) style.color = 0x4D4134;  // ink on the parchment
    return ui::QLMTextField::create(placeholder, tarnwick::utils::Localization::instance().getString(key),
                                    style);
}

}  // namespace

ExplanationPopup::ExplanationPopup(std::string_view symbol, std::string_view titleKey,
                                   std::vector<Paragraph> paragraphs)
    : QLMPopup(tarnwick::ui::UiLibraries::create("GENERIC_POPUP", symbol), std::nullopt, 1, false) {
    _titleTxt = text(child("titleText"), titleKey, true);
    // A paragraph whose placeholder is missing is left out, so `_messages` holds no null fields
    // and disposal can use them unchecked. The name is copied to a string because the pair holds
    // just a view.
    for (auto [name, key] : paragraphs)
        if (auto t = text(child(name), key, false)) _messages.emplace_back(std::string(name), std::move(t));
    if (auto label = child("btn_txt")) {
        ui::QLMTextField::Style style;
        style.bold = true;
        style.size = 24;
        style.hAlign = rt::HAlign::Center;
        style.vAlign = rt::VAlign::Center;
        _buttonTxt = ui::QLMTextField::create(
            label, tarnwick::utils::Localization::instance().getString(BUTTON_KEY), style);
        _buttonTxt->setTouchable(false);
    }
    // A button the art lacks stays null, and the popup then closes through the other one.
    auto closing = [this](const char* name, std::unique_ptr<ui::QLMButton>& out) {
        auto movie = child(name);
        if (!movie) return;
        out = std::make_unique<ui::QLMButton>(movie);
        _subs += out->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                       [this](rt::Event&) { close(); });
    };
    closing("CloseBtn", _closeBtn);
    closing("ContinueBtn", _continueBtn);
}

ExplanationPopup::~ExplanationPopup() = default;

// Looks a paragraph up by its placeholder's name, such as "messageText_gold", not by its
// localisation key. Null when there is none.
ui::QLMTextField* ExplanationPopup::message(std::string_view name) const {
    for (const auto& [child, t] : _messages)
        if (child == name) return t.get();
    return nullptr;
}

void ExplanationPopup::onDispose() {
    _subs.clear();
    if (_closeBtn) _closeBtn->dispose();
    if (_continueBtn) _continueBtn->dispose();
    _closeBtn.reset();
    _continueBtn.reset();
    if (_titleTxt) _titleTxt->removeFromParent(true);
    if (_buttonTxt) _buttonTxt->removeFromParent(true);
    for (auto& [_, t] : _messages) t->removeFromParent(true);
    _titleTxt.reset();
    _buttonTxt.reset();
    _messages.clear();
    QLMPopup::onDispose();
}

EnchantmentExplanationPopup::EnchantmentExplanationPopup()
    : ExplanationPopup(SYMBOL, "ENCHANTMENT_EXPLINATION_TITLE",
                       {{"messageText", "ENCHANTMENT_EXPLINATION_BODY"}}) {
    // The flares are decoration; untouchable, they cannot take taps from what lies under them.
    for (const char* flare : {"Flare_lg", "Flare_sm"})
        if (auto part = child(flare)) part->setTouchable(false);
    // Null when the child is missing or is not a movie, in which case the popup works without the
    // animation.
    _anim = std::dynamic_pointer_cast<rt::anim::Movie>(child("EnchanAnim"));
    if (_anim) _anim->gotoAndStop(0);
}

// Returns true only if the event holds the tutorial element and the popup was therefore shown. The
// string is built because pugixml wants a null-terminated name, which a string_view does not
// promise.
bool EnchantmentExplanationPopup::showForTutorialEvent(const pugi::xml_node& event) {
    if (!event.child(std::string(TUTORIAL_ELEMENT).c_str())) return false;
    ui::QLMPopupManager::instance().showPopup(std::make_shared<EnchantmentExplanationPopup>());
    return true;
}

rt::anim::Movie* EnchantmentExplanationPopup::animation() const {
    return _anim.get();
}

void EnchantmentExplanationPopup::onPopupShown() {
    ExplanationPopup::onPopupShown();
    if (!_anim) return;
    auto& juggler = tarnwick::ui::StageContext::juggler();
    // Removed before it is added, so a popup shown a second time does not have its animation
    // advanced twice per frame. Rewinding then makes each showing play from the start.
    juggler.remove(_anim.get());
    juggler.add(_anim);
    _anim->gotoAndStop(0);
    _anim->playOnce();
}

void EnchantmentExplanationPopup::onDispose() {
    // The juggler was given the movie too, so letting go of `_anim` alone would not stop it from
    // being advanced.
    if (_anim) tarnwick::ui::StageContext::juggler().remove(_anim.get());
    _anim.reset();
    ExplanationPopup::onDispose();
}

// Two paragraphs, one per currency, so message() needs the suffixed placeholder names here.
CurrencyExplanationPopup::CurrencyExplanationPopup()
    : ExplanationPopup(SYMBOL, "CURRENCY_EXPLINATION_TITLE",
                       {{"messageText_gold", "CURRENCY_EXPLINATION_GOLD"},
                        {"messageText_roses", "CURRENCY_EXPLINATION_ROSE"}}) {}

XpExplanationPopup::XpExplanationPopup()
    : ExplanationPopup(
          SYMBOL, "XP_EXPLINATION_TITLE",
          {{"messageText", "XP_EXPLINATION_BODY"}, {"subtitleText", "XP_EXPLINATION_SUBTITLE"}}) {}

InkExplanationPopup::InkExplanationPopup()
    : ExplanationPopup(SYMBOL, "INK_EXPLINATION_TITLE", {{"messageText", "INK_EXPLINATION_BODY"}}) {}

}  // namespace qlm::popups
