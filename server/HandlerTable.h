// The server's operations: a handler per (destination, operation). A handler gets the call and
// answers a value, or throws ServiceError to answer an AMF error message with its code. The
// destination "*" serves an operation for every destination that has no handler of its own.
//
// A destination may ask for its state-changing calls to be answered once per player and request id
// (see RequestJournal): it names those operations and tells which signed-in player a call comes from.
// The operations of "*" (the echo of transport tests) change nothing and are never journaled.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/amf/Value.h"

namespace qlmserver {

struct Call {
    std::string destination;
    std::string operation;
    std::vector<rt::Value> arguments;
    std::string clientId;   // the DSId the client sent
    std::string requestId;  // the "RequestId" header: the same for every re-send of one call; may be empty
    // The platform session key the client holds (the "PlatformSessionKey" header; never in an
    // address), and the peer's address; each may be empty.
    std::string sessionKey;
    std::string peer;
};

class ServiceError : public std::runtime_error {
public:
    ServiceError(std::string code, const std::string& message)
        : std::runtime_error(message), _code(std::move(code)) {}
    const std::string& code() const { return _code; }

private:
    std::string _code;
};

class HandlerTable {
public:
    using Handler = std::function<rt::Value(const Call&)>;

    void add(std::string destination, std::string operation, Handler handler);
    // The handler for a call, or an empty function when there is none.
    Handler find(const std::string& destination, const std::string& operation) const;
    // Whether the destination has a handler of its own for the operation (not one of "*").
    bool serves(const std::string& destination, const std::string& operation) const;

    struct Journaling {
        std::function<bool(std::string_view operation)> changesState;
        // The player a call comes from, or "" when its client is not signed in (then it is not journaled).
        std::function<std::string(const Call&)> playerOf;
    };
    void setJournaling(std::string destination, Journaling journaling);
    // The destination's journaling, or none.
    const Journaling* journaling(const std::string& destination) const;

private:
    std::map<std::pair<std::string, std::string>, Handler> _handlers;
    std::map<std::string, Journaling> _journaling;
};

}  // namespace qlmserver
