/*
 * Plays sounds through one mixer that SDL's audio thread and the game's calls share, with the
 * device lock around the mixer calls made while a device may be running. play() starts a voice and
 * returns a channel, which reaches the mixer by its voice id through a weak reference to the
 * engine's state. Voices that end by themselves are noticed only in poll(), which marks their
 * channels ended and runs the completion callbacks on the caller's thread. Without a device, mix()
 * has to be called by hand to move the voices on.
 */
#include "runtime/audio/AudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <vector>

namespace rt {

// The map holds weak references, so a channel nobody keeps can go while its voice plays on. The
// audio callback touches only the mixer, which is why the map is changed outside the lock.
struct SoundChannel::EngineState {
    AudioMixer mixer;
    SDL_AudioDeviceID device = 0;
    bool subsystemStarted = false;
    std::map<uint64_t, std::weak_ptr<SoundChannel>> channels;

    // With no device there is no callback to keep out, so locking does nothing. The device must
    // not be opened or closed between lock() and unlock(), or the two would not pair up.
    void lock() {
        if (device != 0) SDL_LockAudioDevice(device);
    }
    void unlock() {
        if (device != 0) SDL_UnlockAudioDevice(device);
    }
};

namespace {

using EngineState = SoundChannel::EngineState;

class Locked {
public:
    explicit Locked(EngineState& state) : _state(state) { _state.lock(); }
    ~Locked() { _state.unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    EngineState& _state;
};

// SDL gives the length in bytes, the mixer wants frames: with two channels, 4096 bytes are 4096 /
// (4 * 2) = 512 frames.
void SDLCALL audioCallback(void* userdata, Uint8* stream, int len) {
    auto* state = static_cast<EngineState*>(userdata);
    // SDL holds the device lock while the callback runs.
    state->mixer.mix(reinterpret_cast<float*>(stream),
                     static_cast<size_t>(len) / (sizeof(float) * Sound::CHANNELS));
}

}  // namespace

// Each successful read is remembered, so the last known position is still returned once the voice
// has ended or the engine is gone.
double SoundChannel::position() const {
    if (auto state = _engine.lock(); state && !_ended) {
        Locked lock(*state);
        if (auto pos = state->mixer.position(_voice)) _lastPosition = *pos;
    }
    return _lastPosition;
}

bool SoundChannel::isPlaying() const {
    auto state = _engine.lock();
    if (!state || _ended) return false;
    Locked lock(*state);
    // The mixer is asked as well because a voice can finish there before poll() sets _ended.
    return state->mixer.isActive(_voice) && !_paused;
}

void SoundChannel::pause() {
    auto state = _engine.lock();
    if (!state || _ended) return;
    _paused = true;
    Locked lock(*state);
    state->mixer.setPaused(_voice, true);
}

void SoundChannel::resume() {
    auto state = _engine.lock();
    if (!state || _ended) return;
    _paused = false;
    Locked lock(*state);
    state->mixer.setPaused(_voice, false);
}

int64_t SoundChannel::remainingLoops() const {
    auto state = _engine.lock();
    if (!state || _ended) return 0;
    Locked lock(*state);
    return state->mixer.remainingLoops(_voice).value_or(0);
}

void SoundChannel::stop() {
    auto state = _engine.lock();
    if (!state || _ended) return;
    // Taken while the voice still exists and before _ended is set, since position() would
    // otherwise return only the older remembered value.
    _lastPosition = position();
    {
        Locked lock(*state);
        state->mixer.stop(_voice);
    }
    _ended = true;
    // With the entry gone, poll() finds no channel for this voice, so a stopped sound does not run
    // its completion callback.
    state->channels.erase(_voice);
}

void SoundChannel::setSoundTransform(SoundTransform transform) {
    _transform = transform.clamped();
    auto state = _engine.lock();
    if (!state || _ended) return;
    Locked lock(*state);
    state->mixer.setTransform(_voice, transform);
}

AudioEngine::AudioEngine() : _state(std::make_shared<EngineState>()) {}

AudioEngine::~AudioEngine() {
    // Closing first ends the callback, which uses the state through a raw pointer; the mixer can
    // then be read below without a lock.
    closeDevice();
    // Channels that outlive the engine keep where they were.
    for (auto& [voice, weak] : _state->channels)
        if (auto channel = weak.lock()) {
            if (auto pos = _state->mixer.position(voice)) channel->_lastPosition = *pos;
            channel->_ended = true;
        }
}

bool AudioEngine::openDevice() {
    if (_state->device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _lastError = std::string("[AudioEngine] no audio: ") + SDL_GetError();
        return false;
    }
    _state->subsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = Sound::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = Sound::CHANNELS;
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = audioCallback;
    want.userdata = _state.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants behind the callback.
    _state->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_state->device == 0) {
        _lastError = std::string("[AudioEngine] cannot open the audio device: ") + SDL_GetError();
        // Undoes the start above, so that a later openDevice() begins afresh and closeDevice()
        // does not quit the subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _state->subsystemStarted = false;
        return false;
    }
    // SDL opens devices paused; the callback is not run until this call.
    SDL_PauseAudioDevice(_state->device, 0);
    return true;
}

void AudioEngine::closeDevice() {
    if (_state->device != 0) {
        SDL_CloseAudioDevice(_state->device);
        _state->device = 0;
    }
    if (_state->subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _state->subsystemStarted = false;
    }
}

bool AudioEngine::hasDevice() const {
    return _state->device != 0;
}

std::shared_ptr<SoundChannel> AudioEngine::play(std::shared_ptr<const Sound> sound, double startMs,
                                                int64_t loops, SoundTransform transform) {
    if (!sound) return nullptr;
    // Read now because the sound is moved into the mixer below.
    const double length = sound->length();
    AudioMixer::VoiceId voice;
    {
        Locked lock(*_state);
        voice = _state->mixer.start(std::move(sound), startMs, loops, transform);
    }
    if (voice == 0) return nullptr;
    std::shared_ptr<SoundChannel> channel(new SoundChannel(_state, voice, transform.clamped(), length));
    // The start is rounded to a whole frame and capped at the length: 5000 ms into a 3000 ms sound
    // is remembered as 3000.
    channel->_lastPosition = std::min(Sound::framesToMs(Sound::msToFrames(startMs)), length);
    _state->channels[voice] = channel;
    return channel;
}

void AudioEngine::stopAll() {
    {
        Locked lock(*_state);
        _state->mixer.stopAll();
    }
    // Moved out so the map is empty before the channels are marked; no completion callbacks run
    // here.
    auto channels = std::move(_state->channels);
    _state->channels.clear();
    for (auto& [voice, weak] : channels)
        if (auto channel = weak.lock()) channel->_ended = true;
}

size_t AudioEngine::activeChannels() const {
    Locked lock(*_state);
    return _state->mixer.activeCount();
}

void AudioEngine::poll() {
    std::vector<AudioMixer::VoiceId> finished;
    {
        Locked lock(*_state);
        finished = _state->mixer.takeFinished();
    }
    // Strong references keep these channels alive until their callbacks have run, even if a
    // callback drops the game's last one.
    std::vector<std::shared_ptr<SoundChannel>> completed;
    for (auto voice : finished) {
        auto it = _state->channels.find(voice);
        if (it == _state->channels.end()) continue;
        auto channel = it->second.lock();
        _state->channels.erase(it);
        if (!channel) continue;
        channel->_lastPosition = channel->_length;
        channel->_ended = true;
        completed.push_back(std::move(channel));
    }
    // Callbacks run after the bookkeeping, so they may play or stop anything.
    for (auto& channel : completed)
        if (channel->_onComplete) {
            // A copy is called, so a callback that replaces or clears _onComplete does not destroy
            // the function being run.
            auto callback = channel->_onComplete;
            callback();
        }
}

// The buffer must hold frames * Sound::CHANNELS floats.
void AudioEngine::mix(float* out, size_t frames) {
    Locked lock(*_state);
    _state->mixer.mix(out, frames);
}

}  // namespace rt
