// What the game-server link needs of a remoting client: the operations it declares, sending one with
// its arguments and the request id of the logical call (carried in the message's "RequestId" header,
// answered later, never inside `send`, by a ResultEvent "result" or FaultEvent "fault" carrying the
// send's token), and a new list of channels. Channel faults and disconnects arrive as
// the remoting client's ChannelFaultEvent and ChannelEvent.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/amf/Value.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/remoting/AsyncToken.h"

namespace qlm::services {

class RemoteEndpoint : public rt::EventDispatcher {
public:
    struct ChannelAddress {
        std::string id;
        std::string url;
    };

    virtual bool hasOperation(std::string_view name) const = 0;
    // An empty `requestId` sends no request id.
    virtual rt::AsyncTokenPtr send(const std::string& name, std::vector<rt::Value> args,
                                   const std::string& requestId) = 0;
    virtual void setChannels(std::vector<ChannelAddress> channels) = 0;
};

}  // namespace qlm::services
