// The handle of one sent call. Tokens are compared by identity (hold them as AsyncTokenPtr); a token
// carries its operation name and the arguments as sent, so a failed call can be re-sent from its
// token alone, and receives the result when it comes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/amf/Value.h"

namespace rt {

class AsyncToken {
public:
    AsyncToken(std::string operationName, std::vector<Value> arguments, std::string messageId)
        : _operationName(std::move(operationName)),
          _arguments(std::move(arguments)),
          _messageId(std::move(messageId)) {}

    const std::string& operationName() const { return _operationName; }
    const std::vector<Value>& arguments() const { return _arguments; }
    const std::string& messageId() const { return _messageId; }
    const Value& result() const { return _result; }
    void setResult(Value v) { _result = std::move(v); }

private:
    std::string _operationName;
    std::vector<Value> _arguments;
    std::string _messageId;
    Value _result;
};

using AsyncTokenPtr = std::shared_ptr<AsyncToken>;

}  // namespace rt
