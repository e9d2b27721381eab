#pragma once

// A key going down or up, dispatched on the stage. Key codes are the game's: 13 is Enter, 192 the
// back-quote key that opens the console, letters are their upper-case ASCII codes, digits their
// ASCII codes; the window layer maps its keys to these.

#include <cstdint>
#include <string_view>

#include "runtime/events/Event.h"

namespace rt {

class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    static constexpr uint32_t ENTER = 13;
    static constexpr uint32_t ESCAPE = 27;
    static constexpr uint32_t BACKQUOTE = 192;

    KeyboardEvent(std::string_view type, uint32_t keyCode, uint32_t charCode = 0, bool shiftKey = false,
                  bool ctrlKey = false, bool altKey = false)
        : Event(std::string(type), false),
          _keyCode(keyCode),
          _charCode(charCode),
          _shift(shiftKey),
          _ctrl(ctrlKey),
          _alt(altKey) {}

    uint32_t keyCode() const { return _keyCode; }
    uint32_t charCode() const { return _charCode; }
    bool shiftKey() const { return _shift; }
    bool ctrlKey() const { return _ctrl; }
    bool altKey() const { return _alt; }

    std::unique_ptr<Event> clone() const override {
        return std::make_unique<KeyboardEvent>(type(), _keyCode, _charCode, _shift, _ctrl, _alt);
    }

private:
    uint32_t _keyCode, _charCode;
    bool _shift, _ctrl, _alt;
};

}  // namespace rt
