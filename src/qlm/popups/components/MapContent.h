// The scrolling picture of the realms map: the map sections stacked upward (the first chapters at
// y = 0, later ones reached by moving the content down to maxY), dragged with coasting and clamped
// to its bounds, or paged between its scroll points with a 0.4 s tween. It asks for the scene
// thumbnail atlas when it is built and hands it to the sections when it arrives; until then the
// buttons keep their placeholders. The page tween and the thumbnail request end with the content.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "com/tarnwick/core/BoundedScrollableMovie.h"
#include "qlm/popups/components/MapSection.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class TextureAtlas;
class Tween;
}  // namespace rt

namespace qlm::popups::components {

// Where the thumbnail atlas comes from: the asset loader in the game, a stand-in in tests.
class ThumbnailSource {
public:
    using Arrived = std::function<void(std::shared_ptr<rt::TextureAtlas>)>;
    virtual ~ThumbnailSource() = default;
    // `arrived` is called at most once, later, and never after `release`.
    virtual void request(Arrived arrived) = 0;
    // Drops the request if it is still open and releases the downloaded atlas.
    virtual void release() = 0;
};

class MapContent : public tarnwick::core::BoundedScrollableMovie {
public:
    static constexpr std::string_view THUMBNAIL_ID = "HOG_Thumbnails";
    static constexpr std::string_view THUMBNAIL_XML_ID = "HOG_Thumbnails_XML";
    static constexpr double DECELERATION = 0.35;
    static constexpr double PAGE_SECONDS = 0.4;
    static constexpr double PAGE_SLACK = 15;

    // The source makes one for each content (the loader's when none is set).
    using SourceFactory = std::function<std::unique_ptr<ThumbnailSource>()>;
    static void setThumbnailSourceFactory(SourceFactory factory);

    MapContent(std::shared_ptr<rt::DisplayObject> movie, RealmsMapPopup& map);
    ~MapContent() override;

    bool canScrollUp() const;
    bool canScrollDown() const;
    void scrollUp();
    void scrollDown();
    void disableButtons();
    void enableButtons();
    MapSceneButton* getButton(const std::string& id) const;

    const std::vector<std::unique_ptr<MapSection>>& sections() const { return _sections; }
    const std::vector<int>& scrollPoints() const { return _scrollPoints; }
    bool paging() const { return !_pageTween.expired(); }
    bool thumbnailsArrived() const { return _atlas != nullptr; }

    void onDispose() override;

private:
    void pageTo(double target);
    void onThumbnails(std::shared_ptr<rt::TextureAtlas> atlas);
    void cancelPage();

    RealmsMapPopup& _map;
    std::vector<std::unique_ptr<MapSection>> _sections;
    std::vector<int> _scrollPoints;
    std::unique_ptr<ThumbnailSource> _thumbnails;
    std::shared_ptr<rt::TextureAtlas> _atlas;
    std::weak_ptr<rt::Tween> _pageTween;
    rt::LifeToken _life;
};

}  // namespace qlm::popups::components
