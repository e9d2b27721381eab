/*
 * Connects the runtime to the desktop through SDL, with a fallback where there is none.
 * `realVideo` decides whether the clipboard and message boxes can use the system; otherwise text
 * stays in memory and alerts go to `log`. Alerts and addresses are recorded before any attempt to
 * show them, so the lists hold failed ones too.
 */
#include "runtime/device/Device.h"

#include <SDL.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace rt {

namespace {

bool realVideo() {
    // Asked on each call, so the answer follows video being started or shut down later.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

Device::Device(DeviceProfile profile) : _profile(std::move(profile)) {}

// Looks only at the first entry and stops at a non-letter: "en-US" gives "en", while "x-foo"
// yields one letter and falls back to "en".
std::string Device::language() const {
    if (_profile.languages.empty()) return "en";
    std::string first = _profile.languages.front();
    std::string out;
    for (char c : first) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (out.size() == 2) break;
    }
    return out.size() == 2 ? out : "en";
}

void Device::activate() {
    if (_active) return;
    // Set before the callback, so a nested `activate()` returns at once.
    _active = true;
    if (_onActivate) _onActivate();
}

void Device::deactivate() {
    if (!_active) return;
    _active = false;
    if (_onDeactivate) _onDeactivate();
}

void Device::setClipboardText(const std::string& text) {
    // Kept even with a real clipboard, because `clipboardText` returns this copy whenever SDL
    // reports no text.
    _clipboard = text;
    if (realVideo()) SDL_SetClipboardText(text.c_str());
}

std::string Device::clipboardText() const {
    if (realVideo() && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string out = text != nullptr ? text : "";
        // SDL allocated the text, so it is released with SDL's own function after copying.
        SDL_free(text);
        return out;
    }
    return _clipboard;
}

void Device::log(const std::string& line) const {
    if (_log)
        _log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void Device::showAlert(const std::string& title, const std::string& message) {
    _alerts.push_back({title, message});
    if (!_headless && realVideo() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) == 0)
        return;
    log("[Device] alert: " + title + ": " + message);
}

void Device::openUrl(const std::string& url) {
    _openedUrls.push_back(url);
    if (!_headless && SDL_OpenURL(url.c_str()) == 0) return;
    log("[Device] open address: " + url);
}

std::string Device::newGuid() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("[Device] no random bytes for an id");
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes precede bytes 4, 6, 8 and 10: 32 digits and 4 dashes make 36 characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += HEX[bytes[i] >> 4];
        out += HEX[bytes[i] & 0xF];
    }
    return out;
}

}  // namespace rt
