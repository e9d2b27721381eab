/*
 * Decodes one AMF packet, builds a reply for each message in it and encodes the replies as one
 * packet. Control runs from `handle` to `answerCall`, which looks up the handler and decides
 * whether the call goes through the journal. Most failures travel as error messages inside a
 * normal answer, so one failed call leaves the other replies of its packet intact. Fault rules are
 * taken before the handler runs, and some of them end the whole request at that point.
 */
#include "AmfGateway.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "runtime/amf/AmfError.h"
#include "runtime/device/Device.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "runtime/remoting/CommandMessage.h"
#include "runtime/remoting/RemotingMessage.h"

namespace qlmserver {

namespace {

// Milliseconds since the Unix epoch as a double, the number type AMF uses; present-day values lie
// far below 2^53, so none is rounded.
double nowMs() {
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count());
}

// `correlationId` is the `messageId` of the request message, by which the client matches the
// answer to its call. It is empty when the request could not be decoded, as no id is known then.
rt::Value errorAnswer(const std::string& correlationId, const std::string& code, const std::string& text,
                      const std::string& detail = {}) {
    rt::ErrorMessage e;
    e.correlationId = correlationId;
    e.messageId = rt::AbstractMessage::newMessageId();
    e.timestamp = nowMs();
    e.faultCode = code;
    e.faultString = text;
    e.faultDetail = detail;
    return e.toValue();
}

rt::Value ackAnswer(const std::string& correlationId, rt::Value body, const std::string& clientId) {
    rt::AcknowledgeMessage a;
    a.correlationId = correlationId;
    a.messageId = rt::AbstractMessage::newMessageId();
    a.timestamp = nowMs();
    a.clientId = clientId;
    a.body = std::move(body);
    return a.toValue();
}

}  // namespace

// Turns the standard exceptions a handler throws into error messages, so that `handle` can go on
// with the next message of the packet.
rt::Value AmfGateway::answerCall(const Call& call, const std::string& messageId) {
    auto handler = _handlers.find(call.destination, call.operation);
    if (!handler)
        return errorAnswer(
            messageId, "Server.ResourceUnavailable",
            "no operation \"" + call.operation + "\" on destination \"" + call.destination + "\"");
    try {
        const HandlerTable::Journaling* journaling = _handlers.journaling(call.destination);
        // The missing id is refused even when the gateway has no journal, because this test looks
        // at the handler table and not at `_journal`.
        bool changesState = journaling && _handlers.serves(call.destination, call.operation) &&
                            journaling->changesState(call.operation);
        // Our own client names every call; one that changes state unnamed could not be told from its
        // re-send, so it is not acted on at all.
        if (changesState && call.requestId.empty())
            return errorAnswer(messageId, "Server.Request.Invalid",
                               "\"" + call.operation + "\" changes state and needs a request id");
        std::string player;
        // `player` stays empty without a journal, for a call that changes no state, or when
        // `playerOf` finds nobody. In these cases the handler runs directly and a repeated call
        // runs it again.
        if (_journal && changesState) player = journaling->playerOf(call);
        if (player.empty()) return ackAnswer(messageId, handler(call), call.clientId);
        // The handler is passed as a callback, so the journal decides whether it runs or a kept
        // answer is returned. Operation and arguments go along with the id because an id used
        // again for a different call has to be told apart from a re-send.
        rt::Value body = _journal->once(player, call.requestId, call.operation, call.arguments,
                                        [&] { return handler(call); });
        return ackAnswer(messageId, std::move(body), call.clientId);
    } catch (const RequestJournal::Reused& e) {
        return errorAnswer(messageId, "Server.Request.Reused", e.what());
    } catch (const RequestJournal::AnswerNotKept& e) {
        return errorAnswer(messageId, "Server.Request.AnswerNotKept", e.what());
    } catch (const ServiceError& e) {
        return errorAnswer(messageId, e.code(), e.what());
    } catch (const std::exception& e) {
        // Catch clauses are tried in order, so this general one has to stay last or it would hide
        // the specific codes above.
        return errorAnswer(messageId, "Server.Processing", e.what());
    }
}

// Leaves kind and status at their defaults: a request that cannot be decoded is still answered
// with HTTP 200, and the error is in the AMF body.
static GatewayAnswer packetAnswer(const rt::AmfPacket& p) {
    GatewayAnswer a;
    a.body = p.encode();
    return a;
}

GatewayAnswer AmfGateway::handle(std::span<const uint8_t> request, const std::string& peer) {
    rt::AmfPacket in;
    rt::AmfPacket out;
    // Set before decoding, so that the answer to a malformed request carries the same version.
    out.version = 3;
    try {
        in = rt::AmfPacket::decode(request);
    } catch (const rt::AmfError& e) {
        out.bodies.push_back(
            {"/1/onStatus", "null", errorAnswer("", "Server.Decode.Failed", "malformed request", e.what())});
        return packetAnswer(out);
    }
    GatewayAnswer answer;
    bool lose = false;
    for (auto& body : in.bodies) {
        rt::Value msg = body.value.isArray() ? body.value.at(0) : body.value;
        // Read from the raw value before its type is known, so that even something that is not a
        // message gets an error correlated with its id.
        std::string messageId = msg.get("messageId").isString() ? msg.get("messageId").asString() : "";
        rt::Value reply;
        if (msg.isA(rt::CommandMessage::CLASS_NAME) || msg.isA("DSC")) {
            rt::CommandMessage cmd = rt::CommandMessage::fromValue(msg);
            // A client that already has an id keeps it; a missing, empty or "nil" one is replaced
            // by a new GUID.
            const rt::Value& dsId = cmd.header("DSId");
            std::string clientId = dsId.isString() && dsId.asString() != "nil" && !dsId.asString().empty()
                                       ? dsId.asString()
                                       : rt::Device::newGuid();  // a bearer secret: from the secure generator
            reply = ackAnswer(messageId, rt::Value(nullptr), clientId);
            reply.get("headers").set("DSId", clientId);
        } else if (msg.isA(rt::RemotingMessage::CLASS_NAME)) {
            rt::RemotingMessage rm = rt::RemotingMessage::fromValue(msg);
            Call call{rm.destination, rm.operation, rm.body.listItems(), {}, {}, {}, peer};
            if (const rt::Value& id = rm.header("DSId"); id.isString()) call.clientId = id.asString();
            // A longer key is ignored, not refused: the call goes on with an empty `sessionKey`.
            if (const rt::Value& key = rm.header(SESSION_KEY_HEADER);
                key.isString() && key.asString().size() <= 256)
                call.sessionKey = key.asString();
            const rt::Value& requestId = rm.header(rt::RemotingMessage::REQUEST_ID_HEADER);
            bool badRequestId = false;
            if (requestId.isString() && rt::RemotingMessage::isValidRequestId(requestId.asString()))
                call.requestId = requestId.asString();
            else
                badRequestId = !requestId.isUndefined() && !requestId.isNull();
            // Logged ahead of the fault rules, so a call that is then dropped or closed still
            // appears in the log.
            if (_db) _db->logCall(call.destination, call.operation);
            if (auto rule = _faults.take(call.operation)) {
                switch (rule->action) {
                    // Returning here skips the handler of this call and the rest of the packet.
                    // Replies already gathered are discarded, though the handlers behind them have
                    // run.
                    case FaultRule::Action::Drop:
                        answer.kind = GatewayAnswer::Kind::Drop;
                        return answer;
                    case FaultRule::Action::Close:
                        answer.kind = GatewayAnswer::Kind::Close;
                        return answer;
                    case FaultRule::Action::Empty:
                        answer.kind = GatewayAnswer::Kind::Empty;
                        return answer;
                    case FaultRule::Action::Lose:
                        // Only marks the request: this call and those after it are still carried
                        // out, and the whole answer is withheld after the loop.
                        lose = true;
                        break;
                    case FaultRule::Action::Delay:
                        // Delays in one packet do not add up: rules of 200 and 500 ms give 500.
                        answer.delayMs = std::max(answer.delayMs, rule->delayMs);
                        break;
                    case FaultRule::Action::Error:
                        // A code such as "503" becomes the HTTP status of the whole request; one
                        // such as "Server.Busy" becomes an error message for this call alone.
                        if (rule->code.size() == 3 &&
                            std::isdigit(static_cast<unsigned char>(rule->code[0]))) {
                            answer.kind = GatewayAnswer::Kind::HttpStatus;
                            answer.status = std::stoi(rule->code);
                            return answer;
                        }
                        reply = errorAnswer(messageId, rule->code, "injected fault for " + call.operation);
                        break;
                }
            }
            if (reply.isUndefined() && badRequestId)
                reply = errorAnswer(messageId, "Server.Request.Invalid", "malformed request id");
            // An undefined `reply` means nothing has answered yet, so an injected error or a
            // refused id keeps the handler from running.
            if (reply.isUndefined()) reply = answerCall(call, messageId);
        } else {
            reply = errorAnswer(messageId, "Server.Processing",
                                "not a message: " + msg.toDebugString().substr(0, 100));
        }
        bool failed = rt::ErrorMessage::isError(reply);
        // The client's response URI selects its callback: "/1" becomes "/1/onResult" or
        // "/1/onStatus".
        out.bodies.push_back({body.responseUri + (failed ? "/onStatus" : "/onResult"), "null", reply});
    }
    if (lose) {
        // Acted on, and the answer lost on the way back.
        answer.kind = GatewayAnswer::Kind::Close;
        return answer;
    }
    // The handlers have already run by now, so an encoding failure loses their replies but not
    // their effects.
    try {
        answer.body = out.encode();
    } catch (const std::exception& e) {
        rt::AmfPacket fallback;
        fallback.bodies.push_back(
            {"/1/onStatus", "null",
             errorAnswer("", "Server.Processing", "answer cannot be encoded", e.what())});
        answer.body = fallback.encode();
    }
    return answer;
}

}  // namespace qlmserver
