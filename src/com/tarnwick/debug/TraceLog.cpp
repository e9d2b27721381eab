/*
 * Masks each line and then passes it to the installed sink, or to standard error if there is none.
 * The sink and the secrets live in one shared state, built on first use. A secret must be added
 * before the line that contains it is written, since masking happens at that moment.
 */
#include "com/tarnwick/debug/TraceLog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "com/tarnwick/core/SingletonRegistry.h"

namespace tarnwick::debug {
namespace {

struct State {
    TraceLog::Sink sink;
    std::vector<std::string> secrets;
};

State& state() {
    static State s;
    // This initializer runs once, so the reset is registered once. The reset assigns to the same
    // object, so references to the state stay valid.
    static const bool registered = [] {
        core::SingletonRegistry::add("TraceLog", [] { state() = State{}; });
        return true;
    }();
    (void)registered;
    return s;
}

}  // namespace

void TraceLog::write(std::string_view line) {
    std::string text = mask(line);
    if (state().sink) {
        state().sink(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void TraceLog::setSink(Sink sink) {
    state().sink = std::move(sink);
}

void TraceLog::addSecret(std::string_view secret) {
    if (secret.size() < 4) return;
    auto& list = state().secrets;
    if (std::find(list.begin(), list.end(), secret) != list.end()) return;
    list.emplace_back(secret);
    // Longer secrets first, so one that contains another is masked whole.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

void TraceLog::forgetSecret(std::string_view secret) {
    std::erase(state().secrets, std::string(secret));
}

std::string TraceLog::mask(std::string_view text) {
    std::string out(text);
    for (const auto& s : state().secrets) {
        // The search goes on behind the inserted mask. Otherwise a secret such as "****", which
        // the mask itself contains, would be found again without end.
        for (auto pos = out.find(s); pos != std::string::npos; pos = out.find(s, pos + MASK.size())) {
            out.replace(pos, s.size(), MASK);
        }
    }
    return out;
}

}  // namespace tarnwick::debug
