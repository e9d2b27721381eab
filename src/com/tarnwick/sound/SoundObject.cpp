/*
 * Drives one mixer channel through play, loops, pause, resume, fade and kill. Each new channel
 * goes through start(), which hooks its end callback and begins frame watching if loops or a fade
 * need it. The mixer repeats the loops itself while onFrame counts them down, so a pause knows how
 * many are left. After a resume, onChannelComplete starts the remaining loops, and it announces
 * the end once nothing is left to play.
 */
#include "com/tarnwick/sound/SoundObject.h"

#include <algorithm>

#include "com/tarnwick/utils/DataUtils.h"

namespace tarnwick::sound {

SoundObject::SoundObject(std::string key, std::shared_ptr<const rt::Sound> sound, std::string soundType,
                         std::optional<rt::SoundTransform> transform, rt::AudioEngine* engine,
                         core::FrameTicker& ticker)
    : _key(std::move(key)),
      _sound(std::move(sound)),
      _type(std::move(soundType)),
      _transform(transform),
      _engine(engine),
      _ticker(ticker) {}

SoundObject::~SoundObject() {
    // The callback captures this object, and the channel is shared, so it may exist longer than
    // the object does.
    if (_channel) _channel->setOnSoundComplete(nullptr);
}

bool SoundObject::play(double startMs, int repeatCount, bool silent) {
    _startMs = startMs;
    // A negative repeat count is treated as 0, a single pass.
    _loopsLeft = std::max(repeatCount, 0);
    _pendingLoops = -1;
    return start(startMs, _loopsLeft, silent);
}

bool SoundObject::start(double fromMs, int loops, bool silent) {
    if (_removal) return false;
    _muted = silent;
    rt::SoundTransform t = _transform.value_or(rt::SoundTransform{});
    // Silences just this copy; the caller's transform keeps its volume for unmute().
    if (silent) t.volume = 0;
    _channel = _engine ? _engine->play(_sound, fromMs, loops, t) : nullptr;
    if (!_channel) {
        utils::DataUtils::traceString("[SoundObject : Warning] Sound.play returned null for sound: " + _key);
        return false;
    }
    auto alive = _life.weak();
    _channel->setOnSoundComplete([this, alive] {
        if (alive) onChannelComplete();
    });
    // Sets the baseline for loop counting. A position left from an earlier channel could be higher
    // than the new one, and the next frame would count a loop that was not played.
    _lastPosition = _channel->position();
    watchLoops();
    return true;
}

void SoundObject::watchLoops() {
    // While a resumed remainder plays, its channel has no loops, so there is nothing to count.
    // Frames are then needed just for a fade.
    bool needed = (_loopsLeft > 0 && _pendingLoops < 0) || _fadeStart.has_value();
    if (needed && !_frames.active()) {
        _frames = _ticker.onFrame([this] { onFrame(); });
    } else if (!needed) {
        _frames.cancel();
    }
}

void SoundObject::onFrame() {
    if (_channel && _loopsLeft > 0 && _pendingLoops < 0) {
        double p = _channel->position();
        // With a start offset of 0, readings of 900 and then 20 mean one pass has ended, so 2
        // loops left become 1.
        if (p < _lastPosition) --_loopsLeft;  // the playhead went back to the start offset
        _lastPosition = p;
    }
    if (_fadeStart) {
        double t = (_ticker.nowMs() - *_fadeStart) / FADE_MS;
        if (t >= 1) {
            kill();
            return;
        }
        // A fade from 0.8 is at 0.6 after 500 ms, since t is 0.25; at 2000 ms the branch above
        // kills the object instead.
        setChannelVolume(_fadeFrom * (1 - t));
    }
    watchLoops();
}

void SoundObject::onChannelComplete() {
    _channel.reset();
    if (_pendingLoops >= 0 && !_removal) {
        // The rest of an interrupted loop has played; the remaining loops start from the offset.
        // `_pendingLoops` passes remain: one now, the others as the mixer's loops.
        int loops = _pendingLoops - 1;
        _pendingLoops = -1;
        _loopsLeft = loops;
        // If the restart gets no channel, control falls through, so listeners still hear that the
        // sound ended.
        if (start(_startMs, loops, _muted)) return;
    }
    _loopsLeft = 0;
    _frames.cancel();
    dispatchEventWith(SOUND_COMPLETE);
}

void SoundObject::mute() {
    _muted = true;
    setChannelVolume(0);
}

void SoundObject::unmute() {
    _muted = false;
    setChannelVolume(ownVolume());
}

void SoundObject::setChannelVolume(double volume) {
    if (!_channel) return;
    // Starts from the channel's current transform so that its other settings survive a volume
    // change.
    rt::SoundTransform t = _channel->soundTransform();
    t.volume = volume;
    _channel->setSoundTransform(t);
}

double SoundObject::channelVolume() const {
    return _channel ? _channel->soundTransform().volume : 0;
}

void SoundObject::pause() {
    if (!_channel) return;
    onFrame();  // count a loop that ended since the last frame
    // onFrame may have just finished a fade and killed the object, which leaves no channel to
    // pause.
    if (!_channel) return;
    _pausedAt = _channel->position();
    // Detached before stop(), so that stopping cannot be taken for the natural end of the sound.
    _channel->setOnSoundComplete(nullptr);
    _channel->stop();
    _channel.reset();
    _frames.cancel();
}

bool SoundObject::resume(bool silent) {
    double from = _pausedAt;
    _pausedAt = -1;
    if (_removal) return false;
    int remaining = _loopsLeft;
    // With 2 loops left and a playhead of 700, the channel plays from 700 to the end without
    // looping, then onChannelComplete starts 2 passes from the original offset. With 0 left, -1
    // lets the sound complete after the remainder. The loop count itself stays unchanged
    // meanwhile, so a second pause and resume during the remainder loses nothing.
    _pendingLoops = remaining > 0 ? remaining : -1;
    _loopsLeft = remaining;
    return start(from, 0, silent);
}

void SoundObject::fade() {
    if (!_channel) {
        kill();
        return;
    }
    // A second call does not restart or lengthen a fade already running.
    if (_fadeStart) return;
    // Fading from the current volume means a muted sound stays silent while it fades.
    _fadeFrom = _channel->soundTransform().volume;
    _fadeStart = _ticker.nowMs();
    watchLoops();
}

// Dispatches no SOUND_COMPLETE, so owners must look at the removal flag. The flag is not cleared
// again, and start() refuses while it is set.
void SoundObject::kill() {
    if (_channel) {
        _channel->setOnSoundComplete(nullptr);
        _channel->stop();
        _channel.reset();
    }
    _fadeStart.reset();
    _pendingLoops = -1;
    _frames.cancel();
    _removal = true;
}

double SoundObject::position() const {
    return _channel ? _channel->position() : 0;
}

double SoundObject::length() const {
    return _sound ? _sound->length() : 0;
}

}  // namespace tarnwick::sound
