/*
 * Cloning goes through the constructor, so targets and stop flags start at their defaults.
 */
#include "runtime/events/Event.h"

namespace rt {

Event::Event(std::string type, bool bubbles, std::any data)
    : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data)) {}

std::unique_ptr<Event> Event::clone() const {
    return std::make_unique<Event>(_type, _bubbles, _data);
}

}  // namespace rt
