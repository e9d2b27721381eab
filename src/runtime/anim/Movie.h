#pragma once

// A movie made from a library's movie symbol: a container whose children are its layers, one per
// layer in layer order, each named by its layer name. A layer's child is what its keyframe shows
// there: an Image of a texture symbol, a nested Movie, or an empty Sprite for a keyframe without
// a symbol. A layer that shows another symbol at a later keyframe swaps its child in place.
//
// Time: the movie runs at its library's frame rate and moves only when advanceTime is called (by
// the juggler it was added to, or by the movie that nests it). Frames are whole; between two
// keyframes of a tweened layer position, scale, skew, pivot and alpha are interpolated with the
// keyframe's ease (-1 ease in .. 0 linear .. 1 ease out); visibility comes from the keyframe.
// Values that do not change on a frame are not written again, so code may move, hide or resize a
// named child and keep that until the timeline changes that layer. A keyframe's pivot is added to
// the registration of the child (a texture's origin). Nested movies play on their own clock,
// advanced with their parent's; a new movie starts playing, looping, at its first frame.
//
// Labels: each keyframe label marks its keyframe's frame; every movie also carries FIRST_FRAME on
// frame 0 and LAST_FRAME on its last frame. Each frame that the movie arrives at, by playing or by
// a goto, raises a MovieLabelEvent ("labelPassed") per label on it, in order. The first frame's
// labels are raised while the movie is made, before anyone can listen. A listener may call any
// playback method (or dispose the movie); the advance that raised the event then goes no further.
//
// A label or frame the movie does not have is a programming error: std::out_of_range. If others
// take a layer's child out of the movie (to replace it, say), that layer stops driving it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/anim/LibraryModel.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"
#include "runtime/tween/Animatable.h"

namespace rt::anim {

class Library;
class MovieLayer;

class MovieLabelEvent : public Event {
public:
    MovieLabelEvent(std::string label, int frame);
    const std::string& label() const { return _label; }
    int frame() const { return _frame; }
    std::unique_ptr<Event> clone() const override;

private:
    std::string _label;
    int _frame;
};

class Movie : public Sprite, public Animatable {
public:
    static constexpr std::string_view LABEL_PASSED = "labelPassed";
    static constexpr std::string_view FIRST_FRAME = "firstFrame";
    static constexpr std::string_view LAST_FRAME = "lastFrame";

    static std::shared_ptr<Movie> create(const MovieModel& model, std::shared_ptr<const Library> library);
    ~Movie() override;

    const std::string& symbol() const { return _symbol; }
    int numFrames() const { return _numFrames; }
    int currentFrame() const { return _frame; }
    double frameRate() const { return _frameRate; }
    bool isPlaying() const { return _playing; }

    // Plays on from the current frame; at the last frame it goes round to the first when `loop`
    // is on (the default), else it stops there.
    void play();
    void stop();
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Plays on to the last frame and stops there (nothing when already there).
    void playOnce();
    // Plays on (going round past the last frame if needed) to the frame or label and stops there.
    void playTo(int frame);
    void playTo(std::string_view label);
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);

    bool hasLabel(std::string_view label) const;
    // The first frame carrying the label; throws std::out_of_range.
    int frameOfLabel(std::string_view label) const;
    // The labels of a frame, in the order they are raised.
    std::vector<std::string> labelsAt(int frame) const;

    void advanceTime(double seconds) override;
    bool keptWeakly() const override { return true; }

    // Use Movie::create.
    Movie(const MovieModel& model, std::shared_ptr<const Library> library);

protected:
    void onDispose() override;

private:
    int checkedFrame(int frame) const;
    // Shows the frame on every layer (force: write every value) and raises its labels; false when
    // a listener changed the playback or disposed the movie.
    bool arrive(int frame, bool force);
    void startPlaying(std::optional<int> stopFrame);

    std::string _symbol;
    std::shared_ptr<const Library> _library;
    std::vector<std::unique_ptr<MovieLayer>> _layers;
    std::vector<std::pair<int, std::string>> _labels;  // (frame, label), by frame then order
    int _numFrames = 1;
    double _frameRate = 30;
    int _frame = 0;
    double _elapsed = 0;
    bool _playing = true;
    bool _loop = true;
    std::optional<int> _stopFrame;
    uint64_t _generation = 0;
};

}  // namespace rt::anim
