// The error every AMF decoder throws for input it cannot accept: truncated or malformed bytes, a bad
// reference, a limit exceeded. The message begins with the reading class and names the byte offset.
#pragma once

#include <stdexcept>
#include <string>

namespace rt {

class AmfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace rt
