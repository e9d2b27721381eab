// The system clipboard, as far as the console needs it.
#pragma once

#include <string>

namespace tarnwick::debug {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& text) = 0;
};

}  // namespace tarnwick::debug
