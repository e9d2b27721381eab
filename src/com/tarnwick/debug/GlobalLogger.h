// The developer library's single entry point for plain debug lines.
#pragma once

#include <string_view>

#include "com/tarnwick/core/Singleton.h"

namespace tarnwick::debug {

class GlobalLogger : public core::Singleton<GlobalLogger> {
public:
    GlobalLogger();
    // Writes the text to the debug log through the library trace.
    void log(std::string_view text);
};

}  // namespace tarnwick::debug
