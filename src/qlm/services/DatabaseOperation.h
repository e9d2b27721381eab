// One call to the game server as the link hands it on: the operation's name, its argument list in
// the order sent and the request id of the logical call. A pending call owns its operation; a retry
// re-sends the same one, so callers may read their own arguments back by position, and every re-send
// carries the same request id (the remoting message's "RequestId" header), which lets the server
// answer a repeat without acting twice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/amf/Value.h"

namespace qlm::services {

struct DatabaseOperation {
    std::string name;
    std::vector<rt::Value> arguments;
    std::string requestId;

    // The argument at `index`, or undefined past the end.
    const rt::Value& arg(size_t index) const {
        static const rt::Value none;
        return index < arguments.size() ? arguments[index] : none;
    }
};

using DatabaseOperationPtr = std::shared_ptr<const DatabaseOperation>;

}  // namespace qlm::services
