/*
 * Builds the map's sections, works out the resting positions and moves between them with a tween.
 * The thumbnails come through a replaceable source, and a life token stops late answers and tween
 * ends from reaching a content that has gone. One page tween runs at a time, since each new one
 * first cancels the last. Teardown ends the token, then the tween, the sections and the source,
 * before the base class.
 */
#include "qlm/popups/components/MapContent.h"

#include <cmath>

#include "com/tarnwick/core/ScrollableMovieEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/QLMConstants.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups::components {

using tarnwick::loading::GlobalLoader;

namespace {

// The loader's thumbnails: queued at priority 100 under their own ids; the first queue completion
// after that brings the atlas.
class LoaderThumbnails : public ThumbnailSource {
public:
    void request(Arrived arrived) override {
        auto& loader = GlobalLoader::instance();
        // The callback and the listener are in place before loader.start(), so a completion can't
        // be missed.
        _arrived = std::move(arrived);
        _complete = loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) { onComplete(); });
        try {
            for (auto id : {MapContent::THUMBNAIL_ID, MapContent::THUMBNAIL_XML_ID})
                loader.add(std::string(id), GlobalLoader::LoadOptions{std::string(id), 100});
        } catch (const std::invalid_argument&) {
            // Without the thumbnails in the manifest the buttons keep their placeholders.
            _complete.cancel();
            return;
        }
        loader.start();
    }
    void release() override {
        _complete.cancel();
        _arrived = nullptr;
        // With no loader left there is nothing to release, and the request has already been
        // dropped above.
        if (!GlobalLoader::exists()) return;
        auto& loader = GlobalLoader::instance();
        loader.releaseGraphicAsset(std::string(MapContent::THUMBNAIL_ID));
        loader.releaseGraphicAsset(std::string(MapContent::THUMBNAIL_XML_ID));
    }

private:
    void onComplete() {
        // The listener serves one completion only; later queue completions must not deliver again.
        _complete.cancel();
        // The member is emptied before the call, so the callback can't be used twice. Without an
        // atlas it is simply dropped.
        auto arrived = std::move(_arrived);
        _arrived = nullptr;
        auto atlas = GlobalLoader::instance().getTextureAtlas(std::string(MapContent::THUMBNAIL_ID), true);
        if (arrived && atlas) arrived(std::move(atlas));
    }

    Arrived _arrived;
    rt::Subscription _complete;
};

// A function-local static, made at first use, so it can be set at any time; an empty factory means
// the loader's source.
MapContent::SourceFactory& sourceFactory() {
    static MapContent::SourceFactory factory;
    return factory;
}

}  // namespace

// Affects contents built afterwards; an existing one keeps its source.
void MapContent::setThumbnailSourceFactory(SourceFactory factory) {
    sourceFactory() = std::move(factory);
}

MapContent::MapContent(std::shared_ptr<rt::DisplayObject> movie, RealmsMapPopup& map)
    : BoundedScrollableMovie(std::move(movie), true), _map(map) {
    setXScrollingEnabled(false);
    setDeceleration(DECELERATION);
    setInertiaEnabled(true);
    auto* holder = container();
    for (int c = 1; c <= QLMConstants::NUM_CHAPTERS + 2; c += MapSection::CHAPTERS_PER_MAP_SECTION) {
        auto section = std::make_unique<MapSection>(c, map);
        if (holder) holder->addChild(section->asset());
        _sections.push_back(std::move(section));
    }
    // With no sections h is 0 and every scroll point falls on 0.
    double h = _sections.empty() ? 0 : _sections.front()->asset()->height() - 105;
    _scrollPoints.push_back(0);
    // Points lie half of h apart. If NUM_CHAPTERS were 10 and h 600, steps would be 4 and the list
    // 0, 0, 300, 600, 900, 1200, with maxY at 1200.
    int steps = static_cast<int>(std::ceil((QLMConstants::NUM_CHAPTERS - 2) / 2.0));
    for (int k = 0; k <= steps; ++k) _scrollPoints.push_back(static_cast<int>(h * k / 2));
    minY = 0;
    maxY = _scrollPoints.back();

    auto factory = sourceFactory();
    _thumbnails = factory ? factory() : std::make_unique<LoaderThumbnails>();
    auto life = _life.weak();
    // Must follow the building of the sections, because a source may answer inside request itself
    // and onThumbnails hands the atlas to them at once.
    if (_thumbnails)
        _thumbnails->request([this, life](std::shared_ptr<rt::TextureAtlas> atlas) {
            if (life) onThumbnails(std::move(atlas));
        });
}

MapContent::~MapContent() {
    cancelPage();
    if (_thumbnails) _thumbnails->release();
}

void MapContent::onThumbnails(std::shared_ptr<rt::TextureAtlas> atlas) {
    if (!atlas || isDisposed()) return;
    _atlas = std::move(atlas);
    for (auto& s : _sections) s->createButtonImages(*_atlas);
}

// Up means towards later chapters, which moves the content down to a larger y.
bool MapContent::canScrollUp() const {
    return _asset && _asset->y() < _scrollPoints.back();
}

bool MapContent::canScrollDown() const {
    return _asset && _asset->y() > _scrollPoints.front();
}

void MapContent::scrollUp() {
    if (!_asset) return;
    double y = _asset->y();
    double p = _scrollPoints.back();
    // Takes the first point more than PAGE_SLACK above y, so a content resting just short of a
    // point skips it: at y = 290 with points 0, 300 and 600, 300 is within 15 and the target is
    // 600. If no point qualifies, the last one stands.
    for (int point : _scrollPoints)
        if (y < point - PAGE_SLACK) {
            p = point;
            break;
        }
    pageTo(std::min(p, maxY));
}

void MapContent::scrollDown() {
    if (!_asset) return;
    double y = _asset->y();
    double p = _scrollPoints.front();
    // The mirror of scrollUp, searched from the far end: from y = 310, 300 is too close and the
    // target is 0.
    for (auto it = _scrollPoints.rbegin(); it != _scrollPoints.rend(); ++it)
        if (y > *it + PAGE_SLACK) {
            p = *it;
            break;
        }
    pageTo(std::max(p, minY));
}

void MapContent::pageTo(double target) {
    // Two tweens on the same y would pull against each other, so the running one goes first.
    cancelPage();
    auto tween = std::make_shared<rt::Tween>(_asset, PAGE_SECONDS, "ease-out-cubic");
    rt::DisplayObject* movie = _asset.get();
    tween->animate([movie] { return movie->y(); }, [movie](float v) { movie->setY(v); },
                   static_cast<float>(target));
    auto life = _life.weak();
    tween->setOnComplete([this, life] {
        if (!life || isDisposed()) return;
        resetScrollBarPosition();
        raise(tarnwick::core::ScrollableMovieEvent::ON_SCROLL_COMPLETE);
    });
    // Held weakly, because the juggler owns the tween; paging() turns false once it is let go.
    _pageTween = tween;
    tarnwick::ui::StageContext::juggler().add(tween);
}

void MapContent::cancelPage() {
    if (auto tween = _pageTween.lock()) {
        // Cleared so that a cancelled page doesn't raise ON_SCROLL_COMPLETE.
        tween->setOnComplete(nullptr);
        tarnwick::ui::StageContext::juggler().remove(tween.get());
    }
    _pageTween.reset();
}

void MapContent::disableButtons() {
    for (auto& s : _sections) s->disableButtons();
    scrollingDisabled = true;
}

void MapContent::enableButtons() {
    for (auto& s : _sections) s->enableButtons();
    scrollingDisabled = false;
}

// Asks the sections in building order; null when none has the scene.
MapSceneButton* MapContent::getButton(const std::string& id) const {
    for (auto& s : _sections)
        if (auto* b = s->getButton(id)) return b;
    return nullptr;
}

void MapContent::onDispose() {
    if (isDisposed()) return;
    // Ended first, so nothing that arrives during the teardown can reach the sections.
    _life.end();
    cancelPage();
    while (!_sections.empty()) {
        _sections.back()->dispose();
        _sections.pop_back();
    }
    if (_thumbnails) _thumbnails->release();
    // Reset after its release, so the destructor doesn't release it a second time.
    _thumbnails.reset();
    _atlas.reset();
    BoundedScrollableMovie::onDispose();
}

}  // namespace qlm::popups::components
