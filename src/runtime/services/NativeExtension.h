#pragma once

// A small native extension reached by function name: `init` once, then `call(name, args)`, which
// gives the function's answer or none for a name the extension does not have.

#include "runtime/amf/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace rt {

class NativeExtension {
public:
    virtual ~NativeExtension() = default;
    virtual bool init() = 0;
    virtual bool hasFunction(const std::string& name) const = 0;
    virtual std::optional<Value> call(const std::string& name, const std::vector<Value>& args) = 0;
};

}  // namespace rt
