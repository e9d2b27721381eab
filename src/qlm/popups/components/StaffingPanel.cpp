/*
 * Shows a staff position by changing one title field and the visibility of the avatar art. The
 * three setters record the state and go through showTitle, which makes the field on its first call
 * and reuses it afterwards. The constructor calls setOpen, so the title field exists before
 * another setter can run.
 */
#include "qlm/popups/components/StaffingPanel.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "runtime/display/Image.h"

namespace qlm::popups::components {

namespace {

std::shared_ptr<rt::DisplayObject> panelMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, StaffingPanel::SYMBOL);
    if (!movie) throw std::logic_error("[StaffingPanel] the town HUD library is not loaded");
    return movie;
}

}  // namespace

StaffingPanel::StaffingPanel(const std::string& titleKey)
    : QLMAssetWrapper(panelMovie()), _title(tarnwick::utils::Localization::instance().getString(titleKey)) {
    setOpen();
}

StaffingPanel::~StaffingPanel() = default;

// The new field takes over from the movie's placeholder, which is hidden so the two texts don't
// overlap. With `grow` the field is centred and made taller when the text needs it.
void StaffingPanel::showTitle(const std::string& text, bool grow) {
    auto place = child("Staff Name PlayerName");
    if (!_titleTxt) {
        ui::QLMTextField::Style style;
        style.size = 18;
        style.bold = true;
        style.vAlign = rt::VAlign::Center;
        _titleTxt = ui::QLMTextField::create(place, text, style);
        _titleTxt->setTouchable(false);
        if (place) place->setVisible(false);
        if (auto* c = container()) c->addChild(_titleTxt);
    }
    _titleTxt->setText(text);
    if (!grow) return;
    _titleTxt->setHAlign(rt::HAlign::Center);
    float needed = _titleTxt->textBounds().height;
    float height = _titleTxt->height();
    // Moving up by half the extra height keeps the middle in place: a height of 24 that needs 40
    // moves y up by 8. The field is not shrunk again by a later, shorter title.
    if (needed > height) {
        _titleTxt->setY(_titleTxt->y() - (needed - height) / 2);
        _titleTxt->setHeight(needed);
    }
}

void StaffingPanel::setOpen() {
    _state = State::Open;
    showTitle(_title, false);
    if (auto avatar = child("PlayerAvatar")) avatar->setVisible(false);
}

// Without a record the state is still Friend, so state() tells a taken position from an open one
// even when both show the title alone.
void StaffingPanel::setFriendImage(const std::optional<persist::QLMFriend>& friendRecord) {
    _state = State::Friend;
    if (!friendRecord) {
        showTitle(_title, false);
        if (auto avatar = child("PlayerAvatar")) avatar->setVisible(false);
        return;
    }
    showTitle(_title + "\n" + friendRecord->displayName, false);
    // The picture needs an Image to draw on; with another kind of child the name is shown and the
    // picture left out.
    auto image = std::dynamic_pointer_cast<rt::Image>(child("PlayerAvatar"));
    if (!image) return;
    image->setVisible(true);
    // The earlier picture is disposed before a new one takes over the same image.
    if (_picture) _picture->dispose();
    _picture = std::make_unique<ui::StageFacebookUserIcon>(image, friendRecord->socialId,
                                                           friendRecord->thumbnailPhotoUrl);
}

// The avatar is made visible again because setOpen, already run by the constructor, hid it.
void StaffingPanel::setBought() {
    _state = State::Hired;
    showTitle(_title + "\n" + tarnwick::utils::Localization::instance().getString("STAFF_HIRED"), true);
    for (const char* name : {"PlayerAvatar", "PlayerFrame"})
        if (auto part = child(name)) part->setVisible(true);
}

void StaffingPanel::onDispose() {
    // A second call returns here, so the title, the picture and the base class are taken down
    // once.
    if (isDisposed()) return;
    if (_titleTxt) _titleTxt->removeFromParent(true);
    _titleTxt.reset();
    if (_picture) _picture->dispose();
    _picture.reset();
    QLMAssetWrapper::onDispose();
}

}  // namespace qlm::popups::components
