/*
 * Fills the celebration popup with localized texts for one chapter, then adjusts what the base
 * constructor built: the "FablesIcon" child is hidden, and the third button, if there is one,
 * passes the chapter number to the share hook.
 */
#include "qlm/popups/ChapterCompletePopup.h"

#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/ScreenNeighbours.h"

namespace qlm::popups {

namespace {

// The subtitle of a chapter is keyed by its number.
std::string subtitleKey(int chapter) {
    return "ChapterComplete_" + std::to_string(chapter);
}

}  // namespace

using tarnwick::ui::AnimButtonEvent;
using tarnwick::utils::Localization;

ChapterCompletePopup::ChapterCompletePopup(int chapter)
    : CelebrationPopup(
          chapter, Localization::instance().getString("CHAPTER_N_COMPLETE", {{"n", std::to_string(chapter)}}),
          Localization::instance().getString(subtitleKey(chapter)), std::nullopt,
          Localization::instance().getString("SHARE"), 20),
      _chapter(chapter) {
    if (auto icon = child("FablesIcon")) icon->setVisible(false);
    if (_thirdBtn)
        _subs += _thirdBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            // Read at click time, so a hook set after the popup opened still counts; an empty one
            // makes the click do nothing.
            auto& share = ScreenNeighbours::instance().hooks.shareChapterComplete;
            if (share) share(_chapter);
        });
}

}  // namespace qlm::popups
