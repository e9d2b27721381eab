/*
 * Builds two texts beside the bar's image, then fills range, texts and progress from the current
 * player statistics. After that each experience change runs `refresh`, which sets the range before
 * the progress so that the new value is measured against its own level. The icon and the
 * experience text exist only if their siblings do; the level text is made in either case, so it
 * needs no null check while the bar is live.
 */
#include "qlm/ui/XPProgressBar.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/ui/PlayerStats.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace qlm::ui {

namespace {
std::shared_ptr<rt::DisplayObject> sibling(const rt::DisplayObject& image, std::string_view name) {
    return image.parent() ? tarnwick::core::AnimMovieWrapper::findChild(*image.parent(), name) : nullptr;
}
QLMTextField::Style textStyle(rt::HAlign align) {
    QLMTextField::Style s;
    s.size = 24;
    s.bold = true;
    s.vAlign = rt::VAlign::Center;
    s.hAlign = align;
    return s;
}
}  // namespace

XPProgressBar::XPProgressBar(std::shared_ptr<rt::DisplayObject> image)
    : MinMaxProgressBar(std::move(image), 0, 100, false, true) {
    auto* stats = PlayerStats::current();
    _levelIcon = sibling(*asset(), "LevelIcon");
    if (auto holder = sibling(*asset(), "LevelTxt")) {
        _xpTxt = QLMTextField::create(holder, "", textStyle(rt::HAlign::Left));
        _xpTxt->setAutoScale(false);
    }
    auto style = textStyle(rt::HAlign::Center);
    style.heavyDropShadow = true;
    _levelTxt = QLMTextField::create(nullptr, "", style);
    _levelTxt->setAutoScale(false);
    // Offsets the text by half the icon's width and a tenth of its height: an icon at 100, 50 and
    // 40 square puts it at 80, 46.
    if (_levelIcon) {
        _levelTxt->setX(_levelIcon->x() - _levelIcon->width() / 2);
        _levelTxt->setY(_levelIcon->y() - _levelIcon->height() / 10);
    }
    if (asset()->parent()) asset()->parent()->addChild(_levelTxt);
    if (stats) {
        _minValue = static_cast<double>(stats->userLevelXp());
        _maxValue = static_cast<double>(stats->nextUserLevelXp());
        _levelTxt->setText(std::to_string(stats->levelForXp(stats->xp()) + 1));
        if (_xpTxt) _xpTxt->setText(tarnwick::utils::StringUtils::addCommas(std::to_string(stats->xp())));
        setProgress(static_cast<double>(stats->xp()), true);
        _xpSub = stats->addEventListener(PlayerStats::XP_CHANGE, [this](rt::Event&) { refresh(); });
    }
}

void XPProgressBar::refresh(bool animate, bool fade) {
    auto* stats = PlayerStats::current();
    if (!stats) return;
    _minValue = static_cast<double>(stats->userLevelXp());
    _maxValue = static_cast<double>(stats->nextUserLevelXp());
    std::string level = std::to_string(stats->levelForXp(stats->xp()) + 1);
    // Compared before the text is replaced, since the old text is the only record of the level
    // shown last.
    if (level != _levelTxt->text()) fade = true;
    _levelTxt->setText(level);
    if (_xpTxt) _xpTxt->setText(tarnwick::utils::StringUtils::addCommas(std::to_string(stats->xp())));
    setProgress(static_cast<double>(stats->xp()), !animate, fade);
}

void XPProgressBar::dispose() {
    if (isDisposed()) return;
    // Cancelled first, because the handler captures `this` and would write to the texts released
    // below.
    _xpSub.cancel();
    for (auto* t : {_xpTxt.get(), _levelTxt.get()})
        if (t) t->removeFromParent(true);
    if (_levelIcon) _levelIcon->removeFromParent(true);
    MinMaxProgressBar::dispose();
}

}  // namespace qlm::ui
