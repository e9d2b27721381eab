/*
 * Adds the device-side commands to those the base class has already registered by the time this
 * constructor body runs. Each acts through one member of `Device` and does nothing when that
 * member is empty. The handlers hold a life token beside `this` and test it first, because the
 * console can keep them after the cheats are gone.
 */
#include "qlm/debug/AndroidUserCheats.h"

#include <utility>

#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/loading/ICacheManager.h"
#include "qlm/debug/CheatButton.h"
#include "runtime/io/LocalStorage.h"
#include "runtime/services/SocialExtension.h"

namespace qlm::debug {

namespace {

// The local storage object and key of the remembered login path.
constexpr const char* STATE = "quillmereState";
constexpr const char* SIGNED_IN = "signedIn";

}  // namespace

AndroidUserCheats::AndroidUserCheats(model::UserManager& users, Neighbours neighbours, Device device)
    : UserCheats(users, std::move(neighbours)), _device(std::move(device)) {
    registerDeviceCommands();
    if (_device.stage) _button = std::make_unique<CheatButton>(*_device.stage);
}

AndroidUserCheats::~AndroidUserCheats() {
    if (_button) _button->dispose();
}

const std::vector<std::string>& AndroidUserCheats::commandNames() {
    static const std::vector<std::string> names = [] {
        // The base names come first, then the four added here; a command registered in
        // registerDeviceCommands must be listed by hand.
        std::vector<std::string> all = UserCheats::commandNames();
        for (const char* n : {"clearAutoLogin", "clearCache", "reload", "playVideo"}) all.emplace_back(n);
        return all;
    }();
    return names;
}

void AndroidUserCheats::registerDeviceCommands() {
    auto& console = tarnwick::debug::Console::instance();
    auto alive = life();
    console.registerCommand(
        "clearAutoLogin",
        [this, alive] {
            if (alive) clearAutoLogin();
        },
        "Clears the auto-login credentials so you can redo login for iOS");
    console.registerCommand(
        "clearCache",
        [this, alive] {
            if (alive && _device.cache) _device.cache->clearCache();
        },
        "Clears all the locally cached files");
    console.registerCommand(
        "reload",
        [this, alive] {
            if (alive && _device.reload) _device.reload();
        },
        "reloads the game (as if idle for 10 minutes or losing session)");
    // The handler takes an argument and ignores it; the callback gets no choice of version.
    console.registerCommand(
        "playVideo",
        [this, alive](tarnwick::debug::ConsoleArg) {
            if (alive && _device.playVideo) _device.playVideo();
        },
        "Plays the selected version of the video");
}

void AndroidUserCheats::clearAutoLogin() {
    if (_device.storage) {
        // The key is removed first and then flushed to write the change out. A failed flush is
        // only printed, so the social logout below still runs, and it runs without a storage too.
        _device.storage->remove(STATE, SIGNED_IN);
        if (!_device.storage->flush())
            print("the local storage could not be written: " + _device.storage->lastError());
    }
    if (_device.social && _device.social->isSupported()) _device.social->logout();
}

}  // namespace qlm::debug
