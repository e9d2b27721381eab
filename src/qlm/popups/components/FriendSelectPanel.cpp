/*
 * Builds a selectable friend panel whose texts and picture are made and dropped with its
 * visibility. `setVisible` drives `showUser` and `hideUser`, with `_nameTxt` telling them whether
 * the contents exist. The selection lives in `_selected`, apart from the display, so hiding a
 * panel does not lose it. A click only flips that flag and the tick; whoever needs the choice
 * reads `selected`.
 */
#include "qlm/popups/components/FriendSelectPanel.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "runtime/display/Image.h"

namespace qlm::popups::components {

namespace {

// Runs before the base is built, so a missing library ends construction with an exception rather
// than leaving a panel with no movie.
std::shared_ptr<rt::DisplayObject> panelMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, FriendSelectPanel::SYMBOL);
    if (!movie) throw std::logic_error("[FriendSelectPanel] the town HUD library is not loaded");
    return movie;
}

}  // namespace

FriendSelectPanel::FriendSelectPanel(persist::QLMFriend friendRecord)
    : QLMButton(panelMovie()), _friend(std::move(friendRecord)) {
    setUseFilters(false);
    if (auto mark = child("CheckMark")) mark->setVisible(false);
    _subs +=
        addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onPanelClick(); });
    // `_visible` starts as true, so the contents are built at once without a call to `setVisible`.
    showUser();
}

FriendSelectPanel::~FriendSelectPanel() = default;

void FriendSelectPanel::setSelected(bool on) {
    _selected = on;
    if (auto mark = child("CheckMark")) mark->setVisible(on);
}

void FriendSelectPanel::onPanelClick() {
    setSelected(!_selected);
}

// `_visible` is stored here because `visible` answers from this field and not from the base.
void FriendSelectPanel::setVisible(bool on) {
    if (isDisposed()) return;
    _visible = on;
    QLMButton::setVisible(on);
    if (on)
        showUser();
    else
        hideUser();
}

// The name beside the picture frame up to the tick box, the level below it.
void FriendSelectPanel::showUser() {
    // Contents already present are kept, so showing a visible panel again costs nothing.
    if (_nameTxt) return;
    auto frame = child("FriendBoarder");
    auto box = child("CheckBoxBorder");
    ui::QLMTextField::Style style;
    style.size = 22;
    style.bold = true;
    style.vAlign = rt::VAlign::Center;
    // Frame and tick box are placed by their centres, hence the half sizes, with a gap of 6 on
    // each side. A frame at x 40, 60 wide, gives a left edge of 76; a box at x 300, 30 wide, gives
    // a right edge of 279, so the texts are 203 wide. Missing parts fall back to fixed values.
    float left = frame ? frame->x() + frame->width() / 2 + 6 : 0;
    float right = box ? box->x() - box->width() / 2 - 6 : left + 160;
    float top = frame ? frame->y() - frame->height() / 2 : 0;
    float height = frame ? frame->height() : 60;
    // Keeps the texts at least 20 wide even where frame and box nearly meet or overlap.
    float width = std::max(20.f, right - left);
    _nameTxt = ui::QLMTextField::create(nullptr, _friend.firstNameLastInitial(), style);
    // Name and level share the frame's height as 55 and 45 percent: at 60, the name takes 33 and
    // the level starts there with 27.
    _nameTxt->setSize(width, height * 0.55f);
    _nameTxt->setX(left);
    _nameTxt->setY(top);
    // The displayed level is one above the manager's result, so a result of 4 reads as 5.
    int level = model::UserManager::instance().getLevelForXp(_friend.xp) + 1;
    style.size = 18;
    style.bold = false;
    _levelTxt = ui::QLMTextField::create(
        nullptr, tarnwick::utils::Localization::instance().getString("FRIENDS_LEVEL", {{"level", level}}),
        style);
    _levelTxt->setSize(width, height * 0.45f);
    _levelTxt->setX(left);
    _levelTxt->setY(top + height * 0.55f);
    if (auto* c = container()) {
        c->addChild(_nameTxt);
        c->addChild(_levelTxt);
    }
    // Art without an image under this name gives a panel with no picture, which the rest of the
    // class allows for.
    if (!_picture)
        if (auto image = std::dynamic_pointer_cast<rt::Image>(child("FriendImage")))
            _picture = std::make_unique<ui::StageFacebookUserIcon>(image, _friend.socialId,
                                                                   _friend.thumbnailPhotoUrl);
    setSelected(_selected);
}

// Texts leave their parent before the pointers are dropped. Clearing `_nameTxt` is what lets the
// next `showUser` build everything anew.
void FriendSelectPanel::hideUser() {
    for (auto* text : {_nameTxt.get(), _levelTxt.get()})
        if (text) text->removeFromParent(true);
    _nameTxt.reset();
    _levelTxt.reset();
    if (_picture) _picture->dispose();
    _picture.reset();
}

void FriendSelectPanel::onDispose() {
    if (isDisposed()) return;
    // The click handler captures this panel, so it is disconnected before anything is taken down.
    _subs.clear();
    hideUser();
    QLMButton::onDispose();
}

}  // namespace qlm::popups::components
