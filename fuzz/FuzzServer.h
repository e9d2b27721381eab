// The local server as the server_request target and the seed maker run it: the game's operations
// installed on the sample content, a fresh data folder, and one player signed in on the client id
// SIGNED_IN_CLIENT, so that requests carrying that id (header "DSId") reach what a signed-in player
// reaches.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "AmfGateway.h"
#include "Database.h"
#include "FaultInjection.h"
#include "FuzzSupport.h"
#include "HandlerTable.h"
#include "game/GameService.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "runtime/remoting/RemotingMessage.h"

namespace qlmfuzz {

inline constexpr const char* SIGNED_IN_CLIENT = "0F0E0D0C-0B0A-0908-0706-050403020100";

// One remoting request: a call of `operation` of `destination` with `args`, from `clientId`.
inline rt::Bytes requestPacket(const std::string& destination, const std::string& operation,
                               std::vector<rt::Value> args, const std::string& clientId = SIGNED_IN_CLIENT) {
    rt::RemotingMessage m;
    m.destination = destination;
    m.operation = operation;
    m.body = rt::Value::array(std::move(args));
    m.messageId = "00000000-0000-0000-0000-000000000001";
    m.setHeader("DSId", clientId);
    rt::AmfPacket p;
    p.bodies.push_back({"null", "/1", rt::Value::array({m.toValue()})});
    return p.encode();
}

class FuzzServer {
public:
    explicit FuzzServer(const std::filesystem::path& dataDir) : _dataDir(dataDir.string()) {
        std::filesystem::create_directories(dataDir);
        _db = std::make_unique<qlmserver::Database>(_dataDir);
        _game = std::make_unique<qlmserver::game::GameService>(
            qlmserver::game::GameService::Options{QLM_SOURCE_DIR "/content", _dataDir, true});
        _game->install(_handlers);
        rt::Value session =
            answerOf(requestPacket("qlmTest", "issueSession", {"acct-fuzz", "1001", "Fay Fuzz"}));
        (void)handle(requestPacket("qlmService", "login",
                                   {session.get("sessionKey"), session.get("nonce"), "FACEBOOK"}));
    }

    qlmserver::GatewayAnswer handle(std::span<const uint8_t> request) {
        qlmserver::AmfGateway gateway(_handlers, _faults, _db.get());
        return gateway.handle(request);
    }

    // The body of the first answer to a request (undefined when there is none).
    rt::Value answerOf(const rt::Bytes& request) {
        qlmserver::GatewayAnswer a = handle(request);
        rt::AmfPacket p = rt::AmfPacket::decode(a.body);
        return p.bodies.empty() ? rt::Value() : p.bodies[0].value.get("body");
    }

private:
    std::string _dataDir;
    qlmserver::HandlerTable _handlers;
    qlmserver::FaultInjection _faults;
    std::unique_ptr<qlmserver::Database> _db;
    std::unique_ptr<qlmserver::game::GameService> _game;
};

}  // namespace qlmfuzz
