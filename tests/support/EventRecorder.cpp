/*
 * Every event heard adds its line at dispatch time, so the lines keep the order across all
 * dispatchers listened to.
 */
#include "support/EventRecorder.h"

#include "runtime/display/DisplayObject.h"

namespace rt::test {

void EventRecorder::listen(rt::EventDispatcher& dispatcher, std::string_view type) {
    _subs += dispatcher.addEventListener(type, [this](rt::Event& e) { record(e); });
}

void EventRecorder::record(const rt::Event& e) {
    _lines.push_back(e.type() + " " + nameOf(e.target()) + " " + nameOf(e.currentTarget()));
}

// A moved-from vector has no guaranteed content, so it is cleared before recording goes on.
std::vector<std::string> EventRecorder::take() {
    auto out = std::move(_lines);
    _lines.clear();
    return out;
}

std::string EventRecorder::nameOf(const rt::EventDispatcher* d) {
    if (auto* o = dynamic_cast<const rt::DisplayObject*>(d))
        return o->name().empty() ? "<unnamed>" : o->name();
    return d ? "?" : "null";
}

}  // namespace rt::test
