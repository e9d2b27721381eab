#pragma once

// One layer of a Movie: the display objects its keyframes show (consecutive keyframes of one
// symbol share one object, a flipbook has one image whose texture changes) and the writing of a
// frame's values onto the one the movie holds as the layer's child.

#include <memory>
#include <vector>

#include "runtime/anim/LibraryModel.h"

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace rt

namespace rt::anim {

class Library;
class Movie;

class MovieLayer {
public:
    // Makes the layer's objects and adds its child (for frame 0) at the end of the movie.
    MovieLayer(const LayerModel& model, const Library& library, DisplayObjectContainer& movie);

    // Writes the frame's values; with `force` every value, else only those that change on this
    // frame. Does nothing once the movie no longer holds the layer's child.
    void showFrame(int frame, bool force);
    // The nested movie the layer shows now, if any.
    std::shared_ptr<Movie> nestedMovie() const;
    const std::shared_ptr<DisplayObject>& current() const { return _current; }
    // Disposes the objects of the keyframes not shown now.
    void disposeHidden();

private:
    struct Shown {
        std::shared_ptr<DisplayObject> display;
        Vec2 registration;  // the object's own pivot (a texture's origin), in points
    };
    // The keyframe covering the frame, or -1.
    int keyframeAt(int frame) const;
    void swapTo(const std::shared_ptr<DisplayObject>& display);

    const LayerModel& _model;
    const Library& _library;
    DisplayObjectContainer& _movie;
    std::vector<Shown> _shown;  // one per keyframe
    std::shared_ptr<DisplayObject> _current;
    int _keyframe = -2;  // none shown yet
    bool _detached = false;
};

}  // namespace rt::anim
