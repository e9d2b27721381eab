/*
 * Plays the freeze movie on the stage's juggler and closes the popup by whichever comes first, a
 * passed label or the end of the play. A check repeated on the juggler watches for that end, and
 * disposal takes both the check and the movie off the juggler.
 */
#include "qlm/hog/MisclickPopup.h"

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/StageContext.h"
#include "runtime/anim/Movie.h"

namespace qlm::hog {

namespace {

std::shared_ptr<rt::DisplayObject> freezeMovie(std::shared_ptr<rt::DisplayObject> given) {
    if (given) return given;
    return tarnwick::loading::GlobalLoader::instance().getAnimAsset("HOG_GUI", "freezeAnim");
}

}  // namespace

MisclickPopup::MisclickPopup(std::shared_ptr<rt::DisplayObject> freeze)
    : QLMPopup(freezeMovie(std::move(freeze))) {
    auto* m = movie();
    if (auto layer = child("Layer 1"))
        if (auto cursed = AnimMovieWrapper::findChild(*layer, "Cursed")) cursed->setVisible(false);
    if (!m) {
        // Not a movie: nothing plays, so nothing would end the freeze.
        _endCheck =
            tarnwick::ui::StageContext::juggler().delayCall(_life.guard([this] { onFreezeAdvanced(); }), 0);
        return;
    }
    auto& juggler = tarnwick::ui::StageContext::juggler();
    juggler.add(std::static_pointer_cast<rt::anim::Movie>(asset()));
    // Subscribed before playOnce so that no label of the play is missed.
    _labelSub = m->addEventListener(rt::anim::Movie::LABEL_PASSED, [this](rt::Event&) {
        _labelSub = {};
        close();
    });
    m->playOnce();
    // The play's end closes it too; checked on every frame of the animation clock.
    _endCheck = juggler.repeatCall(_life.guard([this] { onFreezeAdvanced(); }), 0, 0);
}

MisclickPopup::~MisclickPopup() {
    dispose();
}

void MisclickPopup::onFreezeAdvanced() {
    // The label may have closed the popup already, while the repeated check is still due.
    if (closed() || isDisposed()) return;
    auto* m = movie();
    if (m && m->isPlaying()) return;
    tarnwick::ui::StageContext::juggler().removeByID(_endCheck);
    _endCheck = 0;
    close();
}

void MisclickPopup::onDispose() {
    _life.end();
    _labelSub = {};
    // The juggler outlives the popup, so the check and the movie must be taken off it here.
    if (_endCheck) tarnwick::ui::StageContext::juggler().removeByID(_endCheck);
    _endCheck = 0;
    if (auto* m = movie()) tarnwick::ui::StageContext::juggler().remove(m);
    QLMPopup::onDispose();
}

}  // namespace qlm::hog
