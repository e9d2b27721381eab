/*
 * Looks a registered sound up by key, wraps it in a new SoundObject, starts it and keeps it in the
 * playing list if it got a channel. Objects leave that list through their completion event, or
 * through the sweep once they are marked for removal. Mute flags are kept per type and read when a
 * sound starts or resumes, while muting also acts at once on what is listed. The engine must be
 * set before playing, since each object takes its engine and ticker when it is made.
 */
#include "com/tarnwick/sound/SoundManager.h"

#include <algorithm>

#include "com/tarnwick/utils/DataUtils.h"

namespace tarnwick::sound {

SoundManager::SoundManager()
    : Singleton("[SoundManager] Can not instantiate singleton class SoundManager.") {}

// Neither pointer is owned. Objects already made keep the engine and ticker they were given; a
// change applies to sounds started afterwards.
void SoundManager::setEngine(rt::AudioEngine* engine, core::FrameTicker* ticker) {
    _engine = engine;
    _ticker = ticker;
}

void SoundManager::registerSound(std::shared_ptr<const rt::Sound> sound, const std::string& key) {
    if (!sound || _sounds.count(key)) return;
    _sounds.emplace(key, std::move(sound));
}

void SoundManager::unregisterSound(const std::string& key) {
    if (!_sounds.count(key)) return;
    // Uses the default fade, so the sound may still be heard after its key is gone. The object
    // shares ownership of the sound data, which therefore outlasts the map entry.
    stopSound(key);
    _sounds.erase(key);
}

bool SoundManager::isPlaying(const std::string& key) const {
    // Paused and fading objects count as playing, and so does a killed one that has not been swept
    // yet.
    return std::any_of(_playing.begin(), _playing.end(), [&](const auto& o) { return o->key() == key; });
}

std::shared_ptr<SoundObject> SoundManager::playMusic(const std::string& key, double startMs, int repeatCount,
                                                     std::optional<rt::SoundTransform> transform) {
    return playSound(key, SoundTypes::MUSIC, startMs, repeatCount, transform);
}

std::shared_ptr<SoundObject> SoundManager::playSfx(const std::string& key, double startMs, int repeatCount,
                                                   std::optional<rt::SoundTransform> transform) {
    return playSound(key, SoundTypes::SFX, startMs, repeatCount, transform);
}

std::shared_ptr<SoundObject> SoundManager::playSound(const std::string& key, std::string_view type,
                                                     double startMs, int repeatCount,
                                                     std::optional<rt::SoundTransform> transform) {
    auto it = _sounds.find(key);
    if (it == _sounds.end()) {
        utils::DataUtils::traceString("[SoundManager : Warning] Sound not loaded: " + key);
        return nullptr;
    }
    core::FrameTicker& ticker = _ticker ? *_ticker : core::FrameTicker::current();
    auto object =
        std::make_shared<SoundObject>(key, it->second, std::string(type), transform, _engine, ticker);
    // If no channel was given, the object is returned but not tracked. A non-null result therefore
    // does not prove that the sound started; hasChannel tells.
    if (object->play(startMs, repeatCount, isMuted(type))) track(object);
    return object;
}

void SoundManager::track(const std::shared_ptr<SoundObject>& object) {
    _playing.push_back(object);
    // The listener is stored in the object itself, so capturing a shared pointer would form a
    // cycle and the object would never be freed.
    std::weak_ptr<SoundObject> weak = object;
    auto alive = _life.weak();
    // The listener lives with the object; it reaches the manager only while the manager lives.
    object
        ->addEventListener(SoundObject::SOUND_COMPLETE,
                           [this, weak, alive](rt::Event&) {
                               auto o = weak.lock();
                               if (!o || !alive) return;
                               std::erase(_playing, o);
                           })
        .release();
}

void SoundManager::sweep() {
    std::erase_if(_playing, [](const auto& o) { return o->removalFlag(); });
}

void SoundManager::stopSound(const std::string& key, bool fade) {
    auto snapshot = _playing;
    for (auto& o : snapshot) {
        if (o->key() != key) continue;
        if (fade) {
            o->fade();
        } else {
            o->kill();
        }
    }
    // Killed objects leave the list at once. Fading ones stay, except those without a channel,
    // such as paused ones: fade() kills them immediately.
    sweep();
}

void SoundManager::pauseSounds() {
    // The flag is a record for paused(); playSound does not read it, so a sound started during the
    // pause plays immediately.
    _paused = true;
    // A repeated pause is harmless to the remembered playheads, because an object without a
    // channel returns early.
    for (auto& o : _playing) o->pause();
}

void SoundManager::resumeSounds() {
    _paused = false;
    auto snapshot = _playing;
    for (auto& o : snapshot) {
        // A sound paused at its very start (position 0) resumes too; -1 means it was not paused.
        if (o->pausedPosition() >= 0) o->resume(isMuted(o->soundType()));
    }
}

void SoundManager::killAll() {
    auto snapshot = _playing;
    // kill() raises no completion event, so the listener from track() will not take these objects
    // out; the list has to be emptied here.
    for (auto& o : snapshot) o->kill();
    sweep();
    _playing.clear();
}

void SoundManager::setMuted(std::string_view type, bool muted) {
    for (auto& o : _playing) {
        if (type != SoundTypes::ALL && o->soundType() != type) continue;
        if (muted) {
            o->mute();
        } else {
            o->unmute();
        }
    }
    // Stored under the given type alone. A sound started later looks up the entry of its own type,
    // so this line is what makes it start silent.
    _muted[std::string(type)] = muted;
}

void SoundManager::mute(std::string_view type) {
    setMuted(type, true);
}

void SoundManager::unmute(std::string_view type) {
    setMuted(type, false);
}

bool SoundManager::isMuted(std::string_view type) const {
    auto it = _muted.find(type);
    // A type with no entry counts as audible. Unmuting stores false instead of erasing, so the
    // value must be checked as well.
    return it != _muted.end() && it->second;
}

}  // namespace tarnwick::sound
