/*
 * Turns elapsed time into a frame index and shows that frame through Image::setTexture, which
 * leaves the size alone. Time left over from one advanceTime call is carried in _frameTime to the
 * next. The finished flag separates a clip that ran out, which play() rewinds, from a paused one,
 * which resumes where it was.
 */
#include "runtime/display/MovieClip.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

namespace {
std::shared_ptr<Texture> firstOf(const std::vector<std::shared_ptr<Texture>>& textures) {
    if (textures.empty() || !textures.front())
        throw std::invalid_argument("[MovieClip] needs at least one texture");
    for (auto& t : textures)
        if (!t) throw std::invalid_argument("[MovieClip] null texture");
    return textures.front();
}
}  // namespace

MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> textures, float fps)
    : Image(firstOf(textures)), _textures(std::move(textures)) {
    // Runs after the base took the first texture from the argument, which is moved into _textures
    // only afterwards.
    setFps(fps);
    if (_textures.size() == 1) _playing = false;
}

void MovieClip::setFps(float fps) {
    // Written as a negation so that NaN is refused too.
    if (!(fps > 0)) throw std::invalid_argument("[MovieClip] fps must be positive");
    _fps = fps;
}

void MovieClip::setCurrentFrame(int frame) {
    _currentFrame = std::clamp(frame, 0, numFrames() - 1);
    _finished = false;
    _frameTime = 0;
    setTexture(_textures[_currentFrame]);
}

void MovieClip::play() {
    if (numFrames() <= 1) return;
    if (_finished) setCurrentFrame(0);
    _finished = false;
    _playing = true;
}

void MovieClip::stop() {
    _playing = false;
    _finished = false;
    setCurrentFrame(0);
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture) {
    if (!texture) throw std::invalid_argument("[MovieClip] null texture");
    _textures.push_back(std::move(texture));
}

const std::shared_ptr<Texture>& MovieClip::frameTexture(int frame) const {
    if (frame < 0 || frame >= numFrames()) throw std::out_of_range("[MovieClip] frame out of range");
    return _textures[frame];
}

void MovieClip::advanceTime(double seconds) {
    if (!_playing || seconds <= 0 || numFrames() <= 1) return;
    double frameDuration = 1.0 / _fps;
    _frameTime += seconds;
    int frame = _currentFrame;
    bool completed = false;
    // One call may cross several frames: at 10 fps, 0.25 seconds moves two frames on and keeps
    // 0.05. Only the last one reached is set as the texture.
    while (_frameTime >= frameDuration) {
        _frameTime -= frameDuration;
        if (frame + 1 < numFrames()) {
            ++frame;
        } else if (_loop) {
            frame = 0;
        } else {
            completed = true;
            _frameTime = 0;
            break;
        }
    }
    if (frame != _currentFrame) {
        _currentFrame = frame;
        setTexture(_textures[frame]);
    }
    if (completed) {
        // The state is settled before the event, so a handler that calls play() restarts the clip
        // from frame 0.
        _playing = false;
        _finished = true;
        dispatchEventWith(Event::COMPLETE);
    }
}

}  // namespace rt
