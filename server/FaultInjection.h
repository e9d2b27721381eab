// Test-controlled misbehaviour per operation name or content path (a name starting with "/", the
// path of a GET as asked, e.g. "/asset_map.json"). A rule is written "name=action[:argument][*count]":
//   error:CODE   answer an AMF error message with that fault code (a three-digit CODE answers that
//                HTTP status instead)
//   drop         never answer (the request is held until the server stops)
//   lose         act on the call, then close the connection without its answer (an answer lost on
//                the way back)
//   delay:MS     answer after MS milliseconds
//   close        close the connection without an answer (the answer begun, the body never sent)
//   empty        close the connection before a byte of the answer (an empty reply)
// A content path takes error with a three-digit status, drop, delay, close and empty.
// "*count" limits the rule to the next `count` calls; without it the rule stays. Thread-safe.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace qlmserver {

struct FaultRule {
    enum class Action { Error, Drop, Delay, Close, Lose, Empty };
    Action action = Action::Error;
    std::string code;
    int delayMs = 0;
    int remaining = -1;  // -1: every call
};

class FaultInjection {
public:
    // Parses and installs one rule; throws std::invalid_argument for a malformed one.
    void set(const std::string& rule);
    void clear();
    // The rule that applies to this call of `operation`, counting it down.
    std::optional<FaultRule> take(const std::string& operation);

    static FaultRule parse(const std::string& text, std::string& operation);

private:
    std::mutex _mutex;
    std::map<std::string, FaultRule> _rules;
};

}  // namespace qlmserver
