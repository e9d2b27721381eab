// Turns one AMF remoting request (the bytes of an HTTP POST) into its answer: pings are acknowledged
// with a client id, each RemotingMessage goes to its handler, and the fault rules may turn a call into
// an error, a dropped or delayed answer or a closed connection. A request that cannot be decoded is
// answered with an AMF error message ("Server.Decode.Failed"), never a crash.
#pragma once

#include <span>
#include <string>

#include "Database.h"
#include "FaultInjection.h"
#include "HandlerTable.h"
#include "runtime/amf/Value.h"

namespace qlmserver {

struct GatewayAnswer {
    enum class Kind { Answer, HttpStatus, Drop, Close };
    Kind kind = Kind::Answer;
    rt::Bytes body;
    int status = 200;
    int delayMs = 0;
};

class AmfGateway {
public:
    AmfGateway(const HandlerTable& handlers, FaultInjection& faults, Database* db)
        : _handlers(handlers), _faults(faults), _db(db) {}

    GatewayAnswer handle(std::span<const uint8_t> request);

private:
    const HandlerTable& _handlers;
    FaultInjection& _faults;
    Database* _db;
};

}  // namespace qlmserver
