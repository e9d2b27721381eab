// The client of one remote destination. The service declares its operation names up front;
// `getOperation` gives the Operation for a declared name and none for any other. Each send goes out as a
// RemotingMessage through the channel set and returns a fresh AsyncToken; when the answer comes the
// remote object raises ResultEvent ("result") or FaultEvent ("fault") with that token. Answers arrive
// inside the HttpClient's poll, never inside `send`. Several calls, of the same operation too, may be
// pending at once; they are told apart by their tokens. Destroying the remote object drops the answers
// still owed to it.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"
#include "runtime/remoting/AsyncToken.h"
#include "runtime/remoting/ChannelSet.h"

namespace rt {

class RemoteObject;

// One named operation of a remote object, with settable arguments and the last result it received.
class Operation {
public:
    Operation(RemoteObject& service, std::string name) : _service(service), _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    RemoteObject& service() const { return _service; }
    const std::vector<Value>& arguments() const { return _arguments; }
    void setArguments(std::vector<Value> args) { _arguments = std::move(args); }

    AsyncTokenPtr send();                         // with `arguments`
    AsyncTokenPtr send(std::vector<Value> args);  // with these, which become `arguments`
    // As above, with these message headers too (an object of name and value; the channel set adds its
    // own, "DSId" and "DSEndpoint").
    AsyncTokenPtr send(std::vector<Value> args, const Value& headers);

    const Value& lastResult() const { return _lastResult; }
    void clearResult() { _lastResult = Value(); }

private:
    friend class RemoteObject;
    RemoteObject& _service;
    std::string _name;
    std::vector<Value> _arguments;
    Value _lastResult;
};

class RemoteObject : public EventDispatcher {
public:
    RemoteObject(std::string destination, std::vector<std::string> operationNames);
    ~RemoteObject() override;

    const std::string& destination() const { return _destination; }
    void setChannelSet(std::shared_ptr<ChannelSet> channelSet) {
        _transport = channelSet;
        _channelSet = std::move(channelSet);
    }
    const std::shared_ptr<ChannelSet>& channelSet() const { return _channelSet; }
    // Another way for the messages (a scripted stand-in in tests); replaces the channel set.
    void setTransport(std::shared_ptr<RemoteTransport> transport) {
        _channelSet.reset();
        _transport = std::move(transport);
    }

    Operation* getOperation(std::string_view name);  // nullptr for a name the service does not declare
    std::vector<std::string> operationNames() const;
    size_t pendingCalls() const { return _pending; }

private:
    friend class Operation;
    AsyncTokenPtr invoke(Operation& op, const Value& headers = {});
    void answered(Operation& op, const AsyncTokenPtr& token, const Value* answer, const Fault* fault);

    std::string _destination;
    std::vector<std::unique_ptr<Operation>> _operations;
    std::shared_ptr<ChannelSet> _channelSet;
    std::shared_ptr<RemoteTransport> _transport;
    size_t _pending = 0;
    rt::LifeToken _life;
};

}  // namespace rt
