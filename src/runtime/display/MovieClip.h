#pragma once

// A flipbook: an image that shows a sequence of textures at a frame rate (12 fps by default). It is
// animatable: it moves only while it is in a juggler (added and removed by hand) and playing.
// A non-looping clip that reaches its last frame stops there and raises "complete". A clip of one
// frame is stopped from the start.

#include <memory>
#include <string_view>
#include <vector>

#include "runtime/display/Image.h"
#include "runtime/tween/Animatable.h"

namespace rt {

class MovieClip : public Image, public Animatable {
public:
    explicit MovieClip(std::vector<std::shared_ptr<Texture>> textures, float fps = 12);

    int numFrames() const { return static_cast<int>(_textures.size()); }
    int currentFrame() const { return _currentFrame; }
    // Shows that frame (clamped to the frames there are) and restarts its time.
    void setCurrentFrame(int frame);
    float fps() const { return _fps; }
    void setFps(float fps);
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    bool isPlaying() const { return _playing; }
    // True once a non-looping clip played its last frame (it stays in its juggler, ready to play).
    bool isFinished() const { return _finished; }

    void play();
    void pause() { _playing = false; }
    // Pauses and goes back to the first frame.
    void stop();

    void addFrame(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& frameTexture(int frame) const;

    void advanceTime(double seconds) override;
    bool keptWeakly() const override { return true; }

private:
    std::vector<std::shared_ptr<Texture>> _textures;
    float _fps;
    double _frameTime = 0;  // seconds into the current frame
    int _currentFrame = 0;
    bool _loop = true;
    bool _playing = true;
    bool _finished = false;
};

}  // namespace rt
