/*
 * Dresses one reward slot's movie by name: parts of the art are looked up with `child`, texts
 * replace their placeholders, and the state setters switch background frame, check mark and claim
 * button. Each lookup tolerates a missing part, so art without, say, a gem icon still works. The
 * amount setters both end in `centre`, which reads back from the icons' visibility what the slot
 * shows and moves the gold to match. Amounts and state are independent, so `setCoins` and
 * `setGems` may be called before or after a state setter. The public setters leave a disposed slot
 * alone.
 */
#include "qlm/popups/components/DailyRewardUI.h"

#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/anim/Movie.h"

namespace qlm::popups {

namespace {

// Gives null when the art lacks the placeholder, so every text made here has to be checked before
// it is used. The text starts empty and is filled by a setter.
std::shared_ptr<ui::QLMTextField> label(const std::shared_ptr<rt::DisplayObject>& placeholder, float size,
                                        bool outline, rt::HAlign h, rt::VAlign v) {
    if (!placeholder) return nullptr;
    ui::QLMTextField::Style style;
    style.size = size;
    style.bold = true;
    style.outline = outline;
    style.hAlign = h;
    style.vAlign = v;
    return ui::QLMTextField::create(placeholder, "", style);
}

}  // namespace

DailyRewardUI::DailyRewardUI(std::shared_ptr<rt::DisplayObject> movie) : AnimMovieWrapper(std::move(movie)) {
    _goldTxt = label(child("gold_txt"), 16, true, rt::HAlign::Left, rt::VAlign::Top);
    _gemTxt = label(child("gem_txt"), 16, true, rt::HAlign::Left, rt::VAlign::Top);
    _dayTxt = label(child("day_txt"), 32, true, rt::HAlign::Center, rt::VAlign::Center);
    _bonusTxt = label(child("bonus_txt"), 16, true, rt::HAlign::Center, rt::VAlign::Center);
    // These two labels let touches pass to whatever lies beneath them.
    for (auto* text : {_dayTxt.get(), _bonusTxt.get()})
        if (text) text->setTouchable(false);
    if (auto button = child("claim_btn")) {
        _claim = std::make_unique<ui::QLMButton>(button);
        // The label is sought inside the button's own art, not directly on the slot's movie as the
        // others are.
        if (auto placeholder = findChild(*button, "Claim_txt")) {
            _claimTxt = label(placeholder, 24, true, rt::HAlign::Center, rt::VAlign::Center);
            if (_claimTxt) {
                _claimTxt->setTouchable(false);
                // With no string depot loaded, the claim label is left empty instead of looking up
                // its text.
                if (tarnwick::utils::Localization::instance().locDepot())
                    _claimTxt->setText(tarnwick::utils::Localization::instance().getString("NEWS_CLAIM"));
            }
        }
        // In this class only `setCanClaim` shows the button again.
        _claim->setVisible(false);
    }
    for (const char* part : {"check", "goldCoins", "gem"}) setPartVisible(part, false);
}

// Disposal has to start here: once the base destructor runs, virtual calls no longer reach this
// class's `onDispose`.
DailyRewardUI::~DailyRewardUI() {
    if (!isDisposed()) dispose();
}

void DailyRewardUI::setPartVisible(std::string_view name, bool visible) {
    if (auto part = child(name)) part->setVisible(visible);
}

bool DailyRewardUI::showsGold() const {
    auto icon = child("goldCoins");
    return icon && icon->visible();
}

bool DailyRewardUI::showsGems() const {
    auto icon = child("gem");
    return icon && icon->visible();
}

// Icon and amount move by the same distance, so the gap between them stays the same.
void DailyRewardUI::shiftGold(float dx) {
    if (auto icon = child("goldCoins")) icon->setX(icon->x() + dx);
    if (_goldTxt) _goldTxt->setX(_goldTxt->x() + dx);
}

// `_shifted` remembers whether the offset is applied, so repeated calls do not add up. With the
// gold at x 100, `setCoins` moves it to 125, a second `setCoins` leaves it there, and `setGems`
// brings it back to 100. The order of the two setters does not matter: with the gems shown first,
// the gold never moves.
void DailyRewardUI::centre() {
    bool alone = showsGold() && !showsGems();
    if (alone && !_shifted) {
        shiftGold(SHIFT);
        _shifted = true;
    } else if (!alone && _shifted) {
        shiftGold(-SHIFT);
        _shifted = false;
    }
}

void DailyRewardUI::setCoins(int amount) {
    if (isDisposed()) return;
    // The icon has to be visible before `centre` runs, because `centre` decides by visibility and
    // not by the amount. An amount of 0 therefore still counts as shown, as "+0".
    setPartVisible("goldCoins", true);
    if (_goldTxt) _goldTxt->setText("+" + std::to_string(amount));
    centre();
}

void DailyRewardUI::setGems(int amount) {
    if (isDisposed()) return;
    setPartVisible("gem", true);
    if (_gemTxt) _gemTxt->setText("+" + std::to_string(amount));
    centre();
}

// A background that is no movie, or that lacks the label, keeps the frame it is on.
void DailyRewardUI::showFrame(std::string_view frame) {
    if (auto background = child("background"))
        if (auto* movie = dynamic_cast<rt::anim::Movie*>(background.get()); movie && movie->hasLabel(frame))
            movie->gotoAndStop(frame);
}

std::string DailyRewardUI::backgroundFrame() const {
    auto background = child("background");
    auto* movie = background ? dynamic_cast<rt::anim::Movie*>(background.get()) : nullptr;
    if (!movie) return {};
    // A frame can carry several labels; the movie's general first and last frame marks are passed
    // over so that a name such as "active" is found.
    for (const auto& label : movie->labelsAt(movie->currentFrame()))
        if (label != rt::anim::Movie::FIRST_FRAME && label != rt::anim::Movie::LAST_FRAME) return label;
    return {};
}

// Leaves the claim button as it is, so a button shown earlier by `setCanClaim` stays visible.
void DailyRewardUI::setClaimable() {
    if (isDisposed()) return;
    showFrame("active");
    setPartVisible("check", false);
}

void DailyRewardUI::setCanClaim() {
    setClaimable();
    if (_claim) _claim->setVisible(true);
}

void DailyRewardUI::setUnclaimed(const std::string& dayText) {
    if (isDisposed()) return;
    showFrame("locked");
    setPartVisible("check", false);
    disableClaimButton();
    if (_dayTxt) _dayTxt->setText(dayText);
    if (_bonusTxt) _bonusTxt->setText(tarnwick::utils::Localization::instance().getString("BONUS"));
}

void DailyRewardUI::setClaimed() {
    if (isDisposed()) return;
    disableClaimButton();
    showFrame("complete");
    setPartVisible("check", true);
}

// Hides the button but keeps it, so `setCanClaim` can show it again.
void DailyRewardUI::disableClaimButton() {
    if (_claim && !_claim->isDisposed()) _claim->setVisible(false);
}

// The button is disposed before its pointer is dropped; the null members then make the checks in
// the setters skip them.
void DailyRewardUI::onDispose() {
    if (_claim) _claim->dispose();
    _claim.reset();
    _goldTxt.reset();
    _gemTxt.reset();
    _dayTxt.reset();
    _bonusTxt.reset();
    _claimTxt.reset();
}

}  // namespace qlm::popups
