/*
 * Drives a progress bar from the town's appeal, between the costs of the last unlocked and the
 * next locked standard scene. The constructor and refresh follow the same order: take the range
 * from the scene library, set the progress, then derive the next-scene message from the upper end.
 * The message text lies over the bar's own figure, which is still updated but fully transparent.
 */
#include "qlm/ui/EnchantmentProgressBar.h"

#include <tuple>

#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/ui/PlayerStats.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace qlm::ui {

namespace {
long appeal() {
    auto* stats = PlayerStats::current();
    return stats ? stats->curAppeal() : 0;
}
std::string commas(long value) {
    return tarnwick::utils::StringUtils::addCommas(std::to_string(value));
}
}  // namespace

EnchantmentProgressBar::EnchantmentProgressBar(std::shared_ptr<rt::DisplayObject> image)
    : MinMaxProgressBar(std::move(image), 0, 100, true, true) {
    // The base class starts with 0 to 100 as a temporary range, which has to be replaced before
    // the progress is set below.
    std::tie(_minValue, _maxValue) = range();
    if (_progressTxt) {
        _progressTxt->setBold(true);
        _progressTxt->setFontSize(24);
        QLMTextField::Style style;
        style.size = 30;
        style.bold = true;
        style.vAlign = rt::VAlign::Center;
        style.hAlign = rt::HAlign::Center;
        style.heavyDropShadow = true;
        _nextEnchantment = QLMTextField::create(nullptr, "", style);
        // The message copies the box, position and pivot of the figure and sits one child index
        // above it, so it appears exactly where the figure would.
        _nextEnchantment->setSize(_progressTxt->width(), _progressTxt->height());
        _nextEnchantment->setPosition(_progressTxt->x(), _progressTxt->y());
        _nextEnchantment->setPivotX(_progressTxt->pivotX());
        _nextEnchantment->setPivotY(_progressTxt->pivotY());
        if (auto* parent = _progressTxt->parent())
            parent->addChildAt(_nextEnchantment, parent->getChildIndex(_progressTxt.get()) + 1);
        _progressTxt->setAlpha(0);
    }
    setProgress(static_cast<double>(appeal()), true);
    updateNextText();
}

std::pair<double, double> EnchantmentProgressBar::range() const {
    auto& scenes = data::SceneLibrary::instance();
    std::string standard(data::SceneTypes::STANDARD);
    const data::Scene* last = scenes.getLastAppealUnlockedScene(standard);
    const data::Scene* next = scenes.getNextLockedScene(standard);
    // A missing next scene, or one beyond the last chapter, gives 0 to 0. Nothing is then left to
    // earn, and updateNextText falls to the "soon" message.
    if (!next || next->chapter > QLMConstants::NUM_CHAPTERS) return {0, 0};
    if (!last) return {0, 1000000};
    return {static_cast<double>(last->appealCost), static_cast<double>(next->appealCost)};
}

void EnchantmentProgressBar::refresh(bool animate, bool fade) {
    auto [minimum, maximum] = range();
    // Compared before the new range is stored; afterwards the change could no longer be seen. A
    // caller's own request to fade is kept even if the lower end is the same.
    if (minimum != _minValue) fade = true;
    _minValue = minimum;
    _maxValue = maximum;
    setProgress(static_cast<double>(appeal()), !animate, fade);
    updateText();
    updateNextText();
}

void EnchantmentProgressBar::updateText() {
    if (_progressTxt) _progressTxt->setText(commas(appeal()));
}

void EnchantmentProgressBar::updateNextText() {
    // With an upper end of 1200 and an appeal of 950, 250 is still needed. The number is updated
    // even when there is no text field to show it.
    _requiredEnchantment = static_cast<int>(_maxValue) - static_cast<int>(appeal());
    if (!_nextEnchantment) return;
    auto& strings = tarnwick::utils::Localization::instance();
    if (_requiredEnchantment > 0)
        _nextEnchantment->setText(strings.getString("FABLE_NEW_AT", {{"num", commas(_requiredEnchantment)}}));
    else
        _nextEnchantment->setText(strings.getString("HUD_FABLES_SOON"));
}

void EnchantmentProgressBar::setTextYOffset(float dy) {
    // Moves both texts together so they stay aligned. The offset adds to the current position, so
    // repeated calls accumulate.
    for (rt::DisplayObject* t : {static_cast<rt::DisplayObject*>(_progressTxt.get()),
                                 static_cast<rt::DisplayObject*>(_nextEnchantment.get())})
        if (t) t->setY(t->y() + dy);
}

void EnchantmentProgressBar::dispose() {
    if (isDisposed()) return;
    if (_nextEnchantment) _nextEnchantment->removeFromParent(true);
    MinMaxProgressBar::dispose();
}

}  // namespace qlm::ui
