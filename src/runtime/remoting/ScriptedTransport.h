// An in-process stand-in for the server, for tests of what sits on a RemoteObject: each operation is
// scripted to answer a result, answer an error message, fail with a fault or never answer, after a
// latency on the transport's own clock. `advance` moves that clock and delivers every answer now due,
// the earliest first (equal times in the order sent); answers to calls sent during a delivery wait for
// the next `advance` (`advance(0)` delivers those due at once). Every call is logged. One-shot scripts
// are used before the standing script of their operation; an operation with no script answers the
// error message "Server.ResourceUnavailable", as the development server does.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "runtime/remoting/RemoteTransport.h"

namespace rt {

class ScriptedTransport : public RemoteTransport {
public:
    struct Call {
        std::string destination;
        std::string operation;
        std::vector<Value> arguments;
    };
    struct Script {
        enum class Kind { Result, ErrorMessage, Fault, Hold };
        Kind kind = Kind::Result;
        Value result;
        std::string faultCode;  // of the error message
        std::string faultString;
        Fault fault;
        int64_t latencyMs = 0;
    };

    static Script result(Value v, int64_t latencyMs = 0);
    static Script errorMessage(std::string faultCode, std::string faultString = {}, int64_t latencyMs = 0);
    static Script fault(Fault f, int64_t latencyMs = 0);
    static Script hold();

    void script(const std::string& operation, Script s);      // every call until replaced
    void scriptOnce(const std::string& operation, Script s);  // the next call only
    void clearScripts();

    void send(Value message, Reply reply) override;
    void advance(int64_t ms);

    int64_t now() const { return _now; }
    const std::vector<Call>& calls() const { return _calls; }
    size_t pendingAnswers() const { return _pending.size(); }  // held calls included

private:
    struct Pending {
        int64_t due;
        uint64_t seq;
        Script script;
        std::string correlationId;
        Reply reply;
    };

    std::map<std::string, Script> _standing;
    std::map<std::string, std::deque<Script>> _once;
    std::vector<Call> _calls;
    std::vector<Pending> _pending;
    int64_t _now = 0;
    uint64_t _seq = 0;
};

}  // namespace rt
