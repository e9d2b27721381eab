// One call to the game server as the link hands it on: the operation's name and its argument list in
// the order sent. A pending call owns its operation; a retry re-sends the same one, so callers may read
// their own arguments back by position.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/amf/Value.h"

namespace qlm::services {

struct DatabaseOperation {
    std::string name;
    std::vector<rt::Value> arguments;

    // The argument at `index`, or undefined past the end.
    const rt::Value& arg(size_t index) const {
        static const rt::Value none;
        return index < arguments.size() ? arguments[index] : none;
    }
};

using DatabaseOperationPtr = std::shared_ptr<const DatabaseOperation>;

}  // namespace qlm::services
