/*
 * Builds the popup from named children of the art, fetches the chapter picture in the background
 * and runs the sun beam once the popup is on the stage. The picture comes from the shared source
 * if one is set, otherwise through an image loader, and both ways end in onPicture(). The beam is
 * placed on entering the stage and again on each resize. onDispose() ends the life token first, so
 * a late picture finds the popup marked as gone.
 */
#include "qlm/popups/CelebrationPopup.h"

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/ImageLoader.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/components/RevealPlacement.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Image.h"
#include "runtime/display/Texture.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::StageContext;
using ui::QLMTextField;

namespace {

// Accepts a null parent, so a button without art simply gets no label object.
std::shared_ptr<rt::DisplayObject> labelOf(const std::shared_ptr<rt::DisplayObject>& parent,
                                           std::string_view name) {
    return parent ? tarnwick::core::AnimMovieWrapper::findChild(*parent, name) : nullptr;
}

// Returns a reference to the one static slot, so the setter and all popups share the same pointer,
// which is null until set.
ui::PictureSource*& pictureSource() {
    static ui::PictureSource* source = nullptr;
    return source;
}

}  // namespace

// The pointer isn't owned, so the source must outlive its use here. It shouldn't be swapped while
// a picture is being fetched: onDispose() cancels through the source set at that time, with a
// handle given out by the one that started the fetch.
void CelebrationPopup::setPictureSource(ui::PictureSource* source) {
    pictureSource() = source;
}

CelebrationPopup::CelebrationPopup(int chapter, std::string title, std::string subTitle,
                                   std::optional<std::string> sceneName, std::string thirdLabel,
                                   float thirdSize)
    : QLMPopup(tarnwick::ui::UiLibraries::create("GENERIC_POPUP", "SceneUnlock"), "NewFableBackground", 1,
               false) {
    background = std::string(ui::QLMPopupManager::TINT);
    auto& loc = tarnwick::utils::Localization::instance();
    QLMTextField::Style titleStyle{.size = 50,
                                   .bold = true,
                                   .font = "bocklin",
                                   .vAlign = rt::VAlign::Center,
                                   .hAlign = rt::HAlign::Center};
    QLMTextField::Style body{.size = 20, .vAlign = rt::VAlign::Center, .hAlign = rt::HAlign::Center};
    _title = QLMTextField::create(child("Title"), std::move(title), titleStyle);
    _subTitle = QLMTextField::create(child("SubTitle"), std::move(subTitle), body);
    // Without a scene name its backing is hidden too, or an empty plate would remain.
    if (sceneName) {
        _sceneName = QLMTextField::create(child("SceneName"), *sceneName, body);
    } else {
        for (auto name : {"SceneName", "SceneNameBG"})
            if (auto o = child(name)) o->setVisible(false);
    }
    for (auto name : {"Fables_txt", "Continue_txt"})
        if (auto o = child(name)) o->setVisible(false);
    // Keeps the glows from taking touches meant for the buttons.
    for (auto name : {"FablesGlow", "ContinueGlow"})
        if (auto o = child(name)) o->setTouchable(false);

    // Chapter 3 gives "art/chapters/Ch3.png", which the loader then turns into a full address.
    _picturePath = "art/chapters/Ch" + std::to_string(chapter) + ".png";
    auto life = _life.weak();
    std::string address = tarnwick::loading::GlobalLoader::instance().getPath(_picturePath);
    if (auto* source = pictureSource()) {
        _pictureHandle = source->start(address, [this, life](std::optional<rt::Bitmap> bitmap) {
            _pictureHandle = -1;
            // A failed fetch brings no bitmap; the art then stays as it is and pictureArrived()
            // remains false.
            if (life && bitmap) onPicture(rt::Texture::fromBitmap(std::move(*bitmap)));
        });
    } else if (!address.empty()) {
        _loader = std::make_unique<tarnwick::loading::ImageLoader>(address);
        // Attached before start(), so a load that completes at once isn't missed. With an empty
        // address no loader is made at all.
        _subs += _loader->addEventListener(rt::Event::COMPLETE, [this, life](rt::Event&) {
            if (life && _loader && _loader->loadedImage()) onPicture(_loader->loadedImage()->texture());
        });
        _loader->start();
    }

    // A button missing from the art leaves its pointer null, which is why each use below is
    // checked.
    auto button = [this](const char* name, std::unique_ptr<ui::QLMButton>& out) {
        if (auto movie = child(name)) out = std::make_unique<ui::QLMButton>(movie);
    };
    button("CloseBtn", _closeBtn);
    button("ContinueBtn", _continueBtn);
    button("fablesBtn", _thirdBtn);
    if (_closeBtn)
        _subs +=
            _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { answer(CLOSE); });
    if (_continueBtn) {
        _continueLabel = QLMTextField::create(
            labelOf(_continueBtn->asset(), "label"), loc.getString("OK"),
            {.size = 27, .bold = true, .vAlign = rt::VAlign::Center, .hAlign = rt::HAlign::Center});
        _subs += _continueBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                                [this](rt::Event&) { answer(CLOSE); });
    }
    // Only the label is set here. The button is protected, so a derived class can attach its own
    // click and pass its choice to answer().
    if (_thirdBtn)
        _thirdLabel = QLMTextField::create(
            labelOf(_thirdBtn->asset(), "label"), std::move(thirdLabel),
            {.size = thirdSize, .bold = true, .vAlign = rt::VAlign::Center, .hAlign = rt::HAlign::Center});
    _sunBeam = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", "SunBeamAnim");
    _subs += asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onStage(); });
}

CelebrationPopup::~CelebrationPopup() = default;

// The choice is stored before closing, because listeners to the close event read it. It stays
// empty if the popup goes any other way.
void CelebrationPopup::answer(std::string_view choice) {
    _choice = std::string(choice);
    close();
}

void CelebrationPopup::onPicture(std::shared_ptr<rt::Texture> texture) {
    if (isDisposed() || !texture) return;
    // Kept even when the art has no image child to show it, so pictureArrived() tells of the
    // download and not of the display.
    _picture = std::move(texture);
    if (auto image = std::dynamic_pointer_cast<rt::Image>(child("chapterImage"))) {
        image->setTexture(_picture);
        image->setAlpha(1);
    }
}

// Can run again if the popup is put back on the stage: the parent check avoids adding the beam
// twice, and index 0 keeps it behind the other children. The juggler is what advances the movie,
// so without it the beam would stand still.
void CelebrationPopup::onStage() {
    if (!_sunBeam) return;
    if (auto* box = container()) {
        if (_sunBeam->parent() != box) box->addChildAt(_sunBeam, 0);
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_sunBeam)) {
            StageContext::juggler().add(movie);
            movie->setLoop(true);
            movie->gotoAndPlay(0);
        }
    }
    placeBeam();
}

void CelebrationPopup::placeBeam() {
    if (!_sunBeam || isDisposed()) return;
    components::spreadSunBeam(*asset(), *_sunBeam);
}

// The base class lays the popup out first, so that the beam is placed against the new layout.
void CelebrationPopup::handleResize() {
    QLMPopup::handleResize();
    placeBeam();
}

void CelebrationPopup::onDispose() {
    // A second call does nothing, as the teardown below must run only once.
    if (isDisposed()) return;
    _life.end();
    if (_pictureHandle >= 0 && pictureSource()) pictureSource()->cancel(_pictureHandle);
    _pictureHandle = -1;
    _subs.clear();
    if (_loader) _loader->dispose();
    _loader.reset();
    // Taken out of the juggler before the reference is dropped, or the juggler could go on
    // advancing the beam of a closed popup.
    if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_sunBeam))
        StageContext::juggler().remove(movie.get());
    // Goes through the addresses of the owning pointers, so that reset() empties the members
    // themselves and the button getters return null afterwards.
    for (auto* b : {&_closeBtn, &_continueBtn, &_thirdBtn})
        if (*b) {
            (*b)->dispose();
            b->reset();
        }
    _title.reset();
    _subTitle.reset();
    _sceneName.reset();
    _thirdLabel.reset();
    _continueLabel.reset();
    _picture.reset();
    _sunBeam.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
