#pragma once

// Records events as "type target current" lines (display objects by name, anything else as "?"), so
// tests compare a whole sequence at once.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/events/EventDispatcher.h"

namespace rt::test {

class EventRecorder {
public:
    // Listens for `type` on `dispatcher` until the recorder dies.
    void listen(rt::EventDispatcher& dispatcher, std::string_view type);
    void record(const rt::Event& event);

    const std::vector<std::string>& lines() const { return _lines; }
    std::vector<std::string> take();
    void clear() { _lines.clear(); }

    static std::string nameOf(const rt::EventDispatcher* d);

private:
    std::vector<std::string> _lines;
    rt::SubscriptionBag _subs;
};

}  // namespace rt::test
