// Turns one AMF remoting request (the bytes of an HTTP POST) into its answer: pings are acknowledged
// with a client id, each RemotingMessage goes to its handler, and the fault rules may turn a call into
// an error, a dropped, delayed or lost answer or a closed connection. A request that cannot be decoded
// is answered with an AMF error message ("Server.Decode.Failed"), never a crash.
//
// A call that carries a request id (the "RequestId" header), of a state-changing operation of a
// destination that journals, from a signed-in player, is acted on once: its repeats are answered from
// the journal. A malformed request id is refused ("Server.Request.Invalid"), as is a request id used
// again for another call ("Server.Request.Reused") or one whose answer could not be kept
// ("Server.Request.AnswerNotKept"). A state-changing call of such a destination without a request id
// is refused ("Server.Request.Invalid") and not acted on; read-only calls need none.
//
// The platform session key travels in the message header SESSION_KEY_HEADER ("PlatformSessionKey");
// the handlers find it in `Call::sessionKey`.
#pragma once

#include <span>
#include <string>

#include "Database.h"
#include "FaultInjection.h"
#include "HandlerTable.h"
#include "RequestJournal.h"
#include "runtime/amf/Value.h"

namespace qlmserver {

struct GatewayAnswer {
    enum class Kind { Answer, HttpStatus, Drop, Close, Empty };
    Kind kind = Kind::Answer;
    rt::Bytes body;
    int status = 200;
    int delayMs = 0;
};

class AmfGateway {
public:
    static constexpr const char* SESSION_KEY_HEADER = "PlatformSessionKey";

    // The database and the journal may be none.
    AmfGateway(const HandlerTable& handlers, FaultInjection& faults, Database* db,
               RequestJournal* journal = nullptr)
        : _handlers(handlers), _faults(faults), _db(db), _journal(journal) {}

    // `peer`: the address the request came from.
    GatewayAnswer handle(std::span<const uint8_t> request, const std::string& peer = {});

private:
    rt::Value answerCall(const Call& call, const std::string& messageId);

    const HandlerTable& _handlers;
    FaultInjection& _faults;
    Database* _db;
    RequestJournal* _journal;
};

}  // namespace qlmserver
