// The view of one tile: its art as looping movies of atlas textures in a container centred on the
// view's position (the centre of the cell's diamond in layer space), mirrored for the orientation,
// with a pixel hit test backed by a bitmap cache shared by all views of one id and orientation.
//
// Art: when some texture begins with id + "_SW" the art is layered, one movie per layer n (0..9,
// 0..2 in store mode) of the textures beginning id + "_SW_0" + n, drawn for the flipped orientation
// and mirrored for the other; otherwise one movie of every texture beginning with the id, never
// mirrored at construction. `flip` mirrors every movie about its own extent.
//
// The cache bitmap is the art rendered onto a transparent surface; a point hits where the art's
// alpha is not 0, and a point outside the bitmap never hits. Bounds are the art's drawn rectangle
// in the container's space, empty for a view without movies.
//
// `dispose` releases the art, not the view: a later `reloadTextures` builds it again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/iso/IsoTile.h"
#include "runtime/display/Rect.h"
#include "runtime/display/Sprite.h"

namespace rt {
class Bitmap;
class Juggler;
class MovieClip;
class TextureAtlas;
class Touch;
}  // namespace rt

namespace tarnwick::iso {

class IsoTileView : public rt::Sprite {
public:
    IsoTileView(std::shared_ptr<IsoTile> model, bool inStore = false);
    ~IsoTileView() override;

    // The clock the movies run on (none: they stay on their frame).
    static void setAnimationClock(rt::Juggler* juggler);
    static rt::Juggler* animationClock();
    static void clearBitmapCache();
    static size_t bitmapCacheSize();
    static bool debugPixelTest();
    static void setDebugPixelTest(bool on);

    virtual void setAsset(std::shared_ptr<rt::TextureAtlas> atlas, bool flag = true);
    virtual void reloadTextures();
    virtual void startAnimation(bool flag = false);
    virtual void stopAnimation();
    virtual void setCurrentFrame(int frame);
    virtual int currentFrame() const { return _currentFrame; }
    virtual void applyHighlight();
    virtual void removeHighlight();
    virtual void applyGlow();
    virtual void removeGlow();
    virtual void onMouseOver(const rt::Touch&) {}
    virtual void onMouseOut(const rt::Touch&) {}
    virtual void onTapped(const rt::Touch&) {}
    virtual void flip();
    // y less the footprint's extent behind the anchor: max(w, d) - 1 rows of half a tile, at the
    // current zoom.
    virtual float depthY() const;
    virtual void select() {}
    virtual void deselect() {}
    virtual void grid() {}
    // The footprint border without the move arrows (a piece of a group shares the group's arrows).
    virtual void gridNoArrows() {}
    virtual void ungrid() {}
    // The pixel hit test of a stage point.
    virtual bool checkIn(rt::Point stagePoint);
    // The cached picture of the art under the id (the view's cache id by default), rendered once.
    const rt::Bitmap* getBitmapdataForIso(const std::string& id = {});
    rt::Rect getFrameBounds();
    // (min, max) of the art along x and along y, in the container's space.
    std::pair<float, float> getWidthBounds() const;
    std::pair<float, float> getHeightBounds() const;
    int getHeight() const;

    const std::shared_ptr<IsoTile>& model() const { return _model; }
    const std::shared_ptr<rt::MovieClip>& placementLayer() const { return _asset; }
    const std::shared_ptr<rt::Sprite>& container() const { return _container; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& movies() const { return _movies; }
    bool inStore() const { return _inStore; }
    std::string cacheId() const;

    // Releases the art (movies and container); the view stays usable.
    void disposeArt();

protected:
    virtual const rt::Bitmap* getBitmapData() { return getBitmapdataForIso(); }
    void onDispose() override;
    rt::Rect artBounds() const;

    std::shared_ptr<IsoTile> _model;
    bool _inStore;
    std::shared_ptr<rt::Sprite> _container;
    std::vector<std::shared_ptr<rt::MovieClip>> _movies;
    std::shared_ptr<rt::MovieClip> _asset;
    int _currentFrame = 0;
    std::optional<rt::Rect> _frameBounds;
};

}  // namespace tarnwick::iso
