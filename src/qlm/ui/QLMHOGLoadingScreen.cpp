/*
 * Fills the scene panel with texts and uncovers its tip with a tween. setLoadingState stores the
 * scene id, writes the texts and calls reveal, whose tween drives _revealWidth from 0 to the tip's
 * width. placeReveal turns that width into a clip rectangle and a particle position on each
 * update, and endReveal removes both. The text fields are null where the movie lacks the
 * placeholder, so they are tested before use.
 */
#include "qlm/ui/QLMHOGLoadingScreen.h"

#include <algorithm>

#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Sprite.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/tween/Tween.h"

namespace qlm::ui {

namespace {

std::string upper(std::string s) {
    // Taken as unsigned char because toupper is undefined for negative values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::shared_ptr<QLMTextField> bocklin(const std::shared_ptr<rt::DisplayObject>& placeholder, float size) {
    if (!placeholder) return nullptr;
    QLMTextField::Style style;
    style.size = size;
    style.font = "Bocklin";
    style.vAlign = rt::VAlign::Top;
    style.hAlign = rt::HAlign::Center;
    return QLMTextField::create(placeholder, "", style);
}

bool stringsLoaded() {
    return tarnwick::utils::Localization::instance().locDepot() != nullptr;
}

}  // namespace

QLMHOGLoadingScreen::QLMHOGLoadingScreen(std::shared_ptr<rt::DisplayObject> movie)
    : AnimMovieWrapper(std::move(movie)) {
    _header = bocklin(child("Header_txt"), 45);
    _body = bocklin(child("Body_txt"), 20);
    _tipHeader = bocklin(child("TipHeader_txt"), 35);
    _tip = bocklin(child("TipBody_txt"), 23);
    auto* panel = container();
    if (_tip && panel) {
        // The clip container takes the tip's place in the drawing order and stays at its default
        // position, so the tip's coordinates still hold in the panel's space, as placeReveal
        // needs.
        _tipClip = std::make_shared<rt::Sprite>();
        _tipClip->setName("TipClip");
        panel->addChildAt(_tipClip, panel->getChildIndex(_tip.get()));
        _tipClip->addChild(_tip);
    }
}

QLMHOGLoadingScreen::~QLMHOGLoadingScreen() {
    // Disposed here because a base destructor could no longer reach this class's onDispose.
    if (!isDisposed()) dispose();
}

void QLMHOGLoadingScreen::setLoadingState(const std::string& hogId, const std::string& tip,
                                          const std::string& tipHeader) {
    if (isDisposed()) return;
    if (!_particle && tarnwick::loading::GlobalLoader::exists() &&
        tarnwick::loading::GlobalLoader::instance().isAdded("INK_DROP_XML"))
        _particle = hog::ScreenParticles::make("INK_METER_XML", "CIRCLE_PARTICLE_IMG");
    _hogId = hogId;
    if (_tip) _tip->setText(tip);
    setupLocalizedComponents();
    // Comes after setupLocalizedComponents, which would otherwise overwrite the given header with
    // the localised one.
    if (!tipHeader.empty() && _tipHeader) _tipHeader->setText(tipHeader);
    reveal();
}

void QLMHOGLoadingScreen::setupLocalizedComponents() {
    if (isDisposed() || !stringsLoaded()) return;
    auto& l10n = tarnwick::utils::Localization::instance();
    if (_header) {
        const data::Scene* scene = data::SceneLibrary::instance().getSceneById(_hogId);
        _header->setText(scene ? scene->display : std::string());
    }
    if (_tipHeader) _tipHeader->setText(l10n.getString("LOADING_SCREEN_TIP_HEADER"));
    if (_body) {
        // A scene id of "attic" looks up HOG_EXCERPT_ATTIC; without an entry the body reads
        // "Missing excerpt HOG_EXCERPT_ATTIC".
        std::string key = "HOG_EXCERPT_" + upper(_hogId);
        // The table answers an unknown key with the key itself: that is a missing excerpt too.
        std::string excerpt = l10n.locDepot()->has(key) ? l10n.getString(key) : std::string();
        _body->setText(excerpt.empty() ? MISSING_EXCERPT + key : excerpt);
    }
}

// A reveal still running is taken off the juggler first, so two tweens do not drive the same
// width.
void QLMHOGLoadingScreen::reveal() {
    if (_reveal) {
        tarnwick::ui::StageContext::juggler().remove(_reveal.get());
        _reveal.reset();
    }
    if (!_tip || !_tipClip) return;
    _tipBox = {_tip->x(), _tip->y(), _tip->width(), _tip->height()};
    _revealWidth = 0;
    // Covers the tip at once, so it does not show whole before the tween's first step.
    placeReveal(0);
    if (_particle && container()) {
        container()->addChild(_particle);
        tarnwick::ui::StageContext::juggler().add(_particle);
        _particle->start();
    }
    _reveal = std::make_shared<rt::Tween>(REVEAL_SECONDS);
    auto alive = _life.weak();
    _reveal->animate([this, alive] { return !alive ? 0.0f : _revealWidth; },
                     [this, alive](float w) {
                         if (alive) _revealWidth = w;
                     },
                     _tipBox.width);
    // The tween is removed from the juggler by dispose; the token guards a step already under way.
    _reveal->setOnUpdate([this, alive] {
        if (alive) placeReveal(_revealWidth);
    });
    _reveal->setOnComplete([this, alive] {
        if (alive) endReveal();
    });
    tarnwick::ui::StageContext::juggler().add(_reveal);
}

void QLMHOGLoadingScreen::placeReveal(float width) {
    auto* panel = container();
    if (!panel) return;
    // The clip is kept in stage space; the box is the tip's, in the panel's.
    rt::Point a = panel->localToGlobal({_tipBox.x, _tipBox.y});
    // For a box at x 100 in a panel at the stage origin with scale 2, a width of 150 clips from
    // 200 to 500 on the stage, while the particle sits at 250 in the panel.
    rt::Point b = panel->localToGlobal({_tipBox.x + width, _tipBox.y + _tipBox.height});
    _tipClip->setClipRect(
        rt::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    if (_particle && _particle->parent()) {
        _particle->setX(_tipBox.x + width);
        _particle->setY(_tipBox.y + _tipBox.height / 2);
    }
}

void QLMHOGLoadingScreen::endReveal() {
    _reveal.reset();
    placeReveal(_tipBox.width);
    // Uncovered in full: the clip goes, so a later rescale of the cover cannot cut the tip.
    _tipClip->setClipRect(std::nullopt);
    // The particle leaves the panel but stays in the member, ready for the next reveal.
    if (_particle && _particle->parent()) {
        _particle->stop();
        tarnwick::ui::StageContext::juggler().remove(_particle.get());
        _particle->removeFromParent();
    }
}

void QLMHOGLoadingScreen::onDispose() {
    // Ending the token first turns the tween's callbacks into no-ops before the parts they use are
    // released.
    _life.end();
    if (_reveal) tarnwick::ui::StageContext::juggler().remove(_reveal.get());
    _reveal.reset();
    if (_particle) {
        tarnwick::ui::StageContext::juggler().remove(_particle.get());
        _particle->removeFromParent(true);
        _particle.reset();
    }
    _header.reset();
    _body.reset();
    _tipHeader.reset();
    _tip.reset();
    _tipClip.reset();
}

}  // namespace qlm::ui
