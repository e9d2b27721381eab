/*
 * Turns playing time into frames of a timeline. The playback methods set the state, advanceTime()
 * turns seconds into whole frame steps, and each step goes through arrive(), which shows the frame
 * on the layers before it raises the frame's labels. A label listener may call back into playback
 * in the middle of this, so play, stop, goto and dispose raise _generation, and arrive() compares
 * it to tell its caller to go no further. Nested movies are advanced last, with the same seconds.
 */
#include "runtime/anim/Movie.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/anim/Library.h"
#include "runtime/anim/MovieLayer.h"

namespace rt::anim {

MovieLabelEvent::MovieLabelEvent(std::string label, int frame)
    : Event(std::string(Movie::LABEL_PASSED)), _label(std::move(label)), _frame(frame) {}

std::unique_ptr<Event> MovieLabelEvent::clone() const {
    return std::make_unique<MovieLabelEvent>(_label, _frame);
}

Movie::Movie(const MovieModel& model, std::shared_ptr<const Library> library)
    : _symbol(model.id), _library(std::move(library)) {}

// Works in two steps because arrive() takes a second owner through weak_from_this(), which only
// works once a shared_ptr holds the movie.
std::shared_ptr<Movie> Movie::create(const MovieModel& model, std::shared_ptr<const Library> library) {
    auto movie = std::make_shared<Movie>(model, std::move(library));
    Movie& m = *movie;
    m._frameRate = m._library->frameRate();
    m._numFrames = model.frameCount();
    m.setName(model.id);
    // Each layer keeps references to its LayerModel and to the library. _library keeps the library
    // alive; the model must live as long as the movie.
    for (const auto& layer : model.layers)
        m._layers.push_back(std::make_unique<MovieLayer>(layer, *m._library, m));

    m._labels.emplace_back(0, std::string(FIRST_FRAME));
    std::vector<std::pair<int, std::string>> own;
    for (const auto& layer : model.layers)
        for (const auto& kf : layer.keyframes)
            if (kf.label) own.emplace_back(kf.index, *kf.label);
    // The sort is stable, so labels of one frame stay in layer order. With 10 frames and "b"
    // (layer 0) and "a" (layer 1) both on frame 5, the list is firstFrame 0, b 5, a 5, lastFrame
    // 9.
    std::stable_sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m._labels.insert(m._labels.end(), own.begin(), own.end());
    m._labels.emplace_back(m._numFrames - 1, std::string(LAST_FRAME));

    m.arrive(0, true);
    return movie;
}

Movie::~Movie() = default;

void Movie::onDispose() {
    ++_generation;
    _playing = false;
    // Objects of other keyframes are not children now; the container disposes the ones that are.
    for (const auto& layer : _layers) layer->disposeHidden();
    Sprite::onDispose();
}

// Callers check before they touch any state, so a bad frame leaves the playback as it was.
int Movie::checkedFrame(int frame) const {
    if (frame < 0 || frame >= _numFrames)
        throw std::out_of_range("[Movie] frame " + std::to_string(frame) + " outside 0.." +
                                std::to_string(_numFrames - 1) + " of \"" + _symbol + "\"");
    return frame;
}

bool Movie::hasLabel(std::string_view label) const {
    return std::any_of(_labels.begin(), _labels.end(), [&](const auto& l) { return l.second == label; });
}

int Movie::frameOfLabel(std::string_view label) const {
    for (const auto& [frame, name] : _labels)
        if (name == label) return frame;
    throw std::out_of_range("[Movie] no frame label \"" + std::string(label) + "\" in \"" + _symbol + "\"");
}

std::vector<std::string> Movie::labelsAt(int frame) const {
    std::vector<std::string> out;
    for (const auto& [f, name] : _labels)
        if (f == frame) out.push_back(name);
    return out;
}

bool Movie::arrive(int frame, bool force) {
    auto keep = weak_from_this().lock();  // a label listener may let go of the last owner
    // The frame and the layers are set before any label is raised, so a listener already sees the
    // new frame.
    _frame = frame;
    for (auto& layer : _layers) layer->showFrame(frame, force);
    const uint64_t generation = _generation;
    for (const auto& [f, name] : _labels) {
        if (f != frame) continue;
        MovieLabelEvent event(name, frame);
        dispatchEvent(event);
        // After a listener's playback call the remaining labels of this frame are not raised.
        if (generation != _generation || isDisposed()) return false;
    }
    return true;
}

void Movie::play() {
    ++_generation;
    _stopFrame.reset();
    if (!_loop && _frame == _numFrames - 1) {
        _playing = false;
        return;
    }
    // Only a stopped movie drops its part of a frame; calling play() again and again on a running
    // one does not slow it down.
    if (!_playing) _elapsed = 0;
    _playing = true;
}

void Movie::stop() {
    ++_generation;
    _playing = false;
    _stopFrame.reset();
}

// A stop frame takes the place of the _loop test in advanceTime(), so a movie with looping off
// still goes round to reach it.
void Movie::startPlaying(std::optional<int> stopFrame) {
    ++_generation;
    if (!_playing) _elapsed = 0;
    _playing = true;
    _stopFrame = stopFrame;
}

void Movie::playOnce() {
    if (_frame == _numFrames - 1)
        stop();
    else
        startPlaying(_numFrames - 1);
}

void Movie::playTo(int frame) {
    checkedFrame(frame);
    if (frame == _frame)
        stop();
    else
        startPlaying(frame);
}

void Movie::playTo(std::string_view label) {
    playTo(frameOfLabel(label));
}

void Movie::gotoAndStop(int frame) {
    checkedFrame(frame);
    stop();
    _elapsed = 0;
    // Comes last, so that what a label listener sets is not overwritten here. Labels are raised
    // even if the movie was on this frame already.
    arrive(frame, false);
}

void Movie::gotoAndStop(std::string_view label) {
    gotoAndStop(frameOfLabel(label));
}

void Movie::gotoAndPlay(int frame) {
    checkedFrame(frame);
    ++_generation;
    _playing = true;
    _stopFrame.reset();
    _elapsed = 0;
    arrive(frame, false);
}

void Movie::gotoAndPlay(std::string_view label) {
    gotoAndPlay(frameOfLabel(label));
}

void Movie::advanceTime(double seconds) {
    // Written as a negated test so that NaN is turned away too.
    if (isDisposed() || !(seconds > 0)) return;
    auto keep = shared_from_this();
    if (_playing && _numFrames > 1) {
        const double frameTime = 1 / _frameRate;
        _elapsed += seconds;
        // The small addend counts a sum that rounding left just short of a frame as whole. At 30
        // frames a second, 0.25 s is 7.5 frames: 7 steps, and half a frame stays in _elapsed.
        long long steps = static_cast<long long>(std::floor((_elapsed + 1e-9) / frameTime));
        if (steps > 0) {
            _elapsed = std::max(0.0, _elapsed - static_cast<double>(steps) * frameTime);
            // A very long step goes round at most twice.
            if (steps > 2LL * _numFrames) steps = steps % _numFrames + _numFrames;
            // With 10 frames, 57 steps have become 7 + 10 = 17: the same end frame, and still at
            // least one full round, so a stop frame on the way is met.
            for (long long i = 0; i < steps; ++i) {
                int next = _frame + 1 >= _numFrames ? 0 : _frame + 1;
                bool stopHere = _stopFrame ? next == *_stopFrame : (!_loop && next == _numFrames - 1);
                // The movie is stopped before the frame is shown, so a listener there sees it
                // stopped and its own play() holds.
                if (stopHere) {
                    _playing = false;
                    _stopFrame.reset();
                    _elapsed = 0;
                }
                if (!arrive(next, false) || !_playing) break;
            }
        }
    }
    if (isDisposed()) return;
    // The list is taken first because listeners in a nested movie may change the layers; the
    // parent test then skips a movie taken out meanwhile. This runs even when the outer movie is
    // stopped.
    std::vector<std::shared_ptr<Movie>> nested;
    for (const auto& layer : _layers)
        if (auto m = layer->nestedMovie()) nested.push_back(std::move(m));
    for (const auto& m : nested)
        if (m->parent() == this) m->advanceTime(seconds);
}

}  // namespace rt::anim
