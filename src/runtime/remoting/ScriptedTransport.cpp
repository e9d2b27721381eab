/*
 * Answers calls from prepared scripts on a clock that moves only when told to. Sending logs the
 * call, picks its script and queues it with a due time; advancing the clock takes out what is due
 * and calls the replies in order. The script is fixed at the moment of sending, so replacing or
 * clearing scripts later does not change calls already queued. Results and error messages are
 * built as real message objects, so the receiver decodes them as it would a server's answer.
 */
#include "runtime/remoting/ScriptedTransport.h"

#include <algorithm>

#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/RemotingMessage.h"

namespace rt {

ScriptedTransport::Script ScriptedTransport::result(Value v, int64_t latencyMs) {
    Script s;
    s.kind = Script::Kind::Result;
    s.result = std::move(v);
    s.latencyMs = latencyMs;
    return s;
}

ScriptedTransport::Script ScriptedTransport::errorMessage(std::string faultCode, std::string faultString,
                                                          int64_t latencyMs) {
    Script s;
    s.kind = Script::Kind::ErrorMessage;
    s.faultCode = std::move(faultCode);
    s.faultString = std::move(faultString);
    s.latencyMs = latencyMs;
    return s;
}

ScriptedTransport::Script ScriptedTransport::fault(Fault f, int64_t latencyMs) {
    Script s;
    s.kind = Script::Kind::Fault;
    s.fault = std::move(f);
    s.latencyMs = latencyMs;
    return s;
}

ScriptedTransport::Script ScriptedTransport::hold() {
    Script s;
    s.kind = Script::Kind::Hold;
    return s;
}

void ScriptedTransport::script(const std::string& operation, Script s) {
    _standing[operation] = std::move(s);
}

void ScriptedTransport::scriptOnce(const std::string& operation, Script s) {
    _once[operation].push_back(std::move(s));
}

void ScriptedTransport::clearScripts() {
    _standing.clear();
    _once.clear();
}

void ScriptedTransport::send(Value message, Reply reply) {
    RemotingMessage m = RemotingMessage::fromValue(message);
    _calls.push_back({m.destination, m.operation, m.body.listItems()});
    Script s;
    // The queue stays in the map after its last script is taken, so finding the operation is not
    // enough: an empty queue must fall through to the standing script.
    if (auto it = _once.find(m.operation); it != _once.end() && !it->second.empty()) {
        s = std::move(it->second.front());
        it->second.pop_front();
    } else if (auto st = _standing.find(m.operation); st != _standing.end()) {
        // Copied, not moved, because the standing script serves later calls too.
        s = st->second;
    } else {
        s = errorMessage("Server.ResourceUnavailable",
                         "no operation \"" + m.operation + "\" on destination \"" + m.destination + "\"");
    }
    // The message id is kept to become the answer's correlation id, and the sequence number to
    // settle equal due times.
    _pending.push_back({_now + s.latencyMs, _seq++, std::move(s), m.messageId, std::move(reply)});
}

void ScriptedTransport::advance(int64_t ms) {
    // The clock jumps the whole way before any reply runs. After advance(50) from 0, a reply that
    // was due at 20 reads now() as 50, and a call it sends with latency 10 is due at 60.
    _now += ms;
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->script.kind != Script::Kind::Hold && it->due <= _now) {
            // Due calls leave the pending list before any reply runs, because a reply may send
            // again and so add to that list while it would still be walked.
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // The sequence number makes the order complete, which std::sort needs as it does not keep
    // equal items in place. Calls A, B and C sent at 0 with latencies 50, 20 and 20 are answered
    // B, C, A.
    std::sort(due.begin(), due.end(),
              [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& p : due) {
        if (!p.reply) continue;
        switch (p.script.kind) {
            case Script::Kind::Result: {
                AcknowledgeMessage ack;
                ack.correlationId = p.correlationId;
                ack.messageId = AbstractMessage::newMessageId();
                ack.body = p.script.result;
                // The answer lives only until the reply returns, so a receiver that needs it
                // longer must copy it.
                Value v = ack.toValue();
                p.reply(&v, nullptr);
                break;
            }
            case Script::Kind::ErrorMessage: {
                ErrorMessage err;
                err.correlationId = p.correlationId;
                err.messageId = AbstractMessage::newMessageId();
                err.faultCode = p.script.faultCode;
                err.faultString = p.script.faultString;
                Value v = err.toValue();
                p.reply(&v, nullptr);
                break;
            }
            case Script::Kind::Fault:
                p.reply(nullptr, &p.script.fault);
                break;
            case Script::Kind::Hold:
                break;
        }
    }
}

}  // namespace rt
