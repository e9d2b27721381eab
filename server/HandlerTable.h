// The server's operations: a handler per (destination, operation). A handler gets the call and
// answers a value, or throws ServiceError to answer an AMF error message with its code. The
// destination "*" serves an operation for every destination that has no handler of its own.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/amf/Value.h"

namespace qlmserver {

struct Call {
    std::string destination;
    std::string operation;
    std::vector<rt::Value> arguments;
    std::string clientId;  // the DSId the client sent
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

private:
    std::map<std::pair<std::string, std::string>, Handler> _handlers;
};

}  // namespace qlmserver
