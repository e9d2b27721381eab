#include "runtime/services/LocalRefreshScreen.h"

namespace rt {

bool LocalRefreshScreen::init() {
    if (_initialised) return false;
    _initialised = true;
    return true;
}

bool LocalRefreshScreen::hasFunction(const std::string& name) const {
    return name == INIT || name == MESSAGE_BOX || name == TEST_SCREEN;
}

std::optional<Value> LocalRefreshScreen::call(const std::string& name, const std::vector<Value>& args) {
    if (!hasFunction(name)) return std::nullopt;
    _called.push_back(name);
    if (name == INIT) return Value(init());
    if (name == MESSAGE_BOX) {
        _device.showAlert("", args.empty() ? std::string() : args.front().toString());
        return Value(true);
    }
    // The screen closes at once; the round trip to the background lands on the next two frames.
    _calls.post(_life, [this] {
        _device.deactivate();
        _calls.post(_life, [this] { _device.activate(); });
    });
    return Value(true);
}

}  // namespace rt
