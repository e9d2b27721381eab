// What the request journal costs a state-changing call: the same signed-in "saveUser" call (the
// game server loads and saves the player) through the AMF gateway, as the HTTP front hands it over,
// with its request id journaled and without a journal. Both on a data folder on disk.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "AmfGateway.h"
#include "Database.h"
#include "FaultInjection.h"
#include "HandlerTable.h"
#include "RequestJournal.h"
#include "game/GameService.h"
#include "runtime/amf/AmfCodec.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "runtime/remoting/RemotingMessage.h"

namespace {

namespace fs = std::filesystem;

// Sent as the DSId header of every packet, so the login and the measured calls come from one and
// the same client.
constexpr const char* CLIENT = "bench-client";

// Wraps one remoting message in an AMF3 packet. An empty requestId leaves the header out
// altogether instead of sending an empty one.
rt::Bytes packet(const std::string& destination, const std::string& operation, std::vector<rt::Value> args,
                 const std::string& requestId) {
    rt::RemotingMessage m;
    m.destination = destination;
    m.operation = operation;
    m.messageId = rt::AbstractMessage::newMessageId();
    m.body = rt::Value::array(std::move(args));
    m.headers.set("DSId", CLIENT);
    if (!requestId.empty()) m.headers.set(rt::RemotingMessage::REQUEST_ID_HEADER, requestId);
    rt::AmfPacket p;
    p.version = 3;
    p.bodies.push_back({"null", "/1", rt::Value::array({m.toValue()})});
    return p.encode();
}

// Unwraps the first body of the reply; at() throws on a packet without bodies, so an empty reply
// can't pass for a null answer.
rt::Value answerOf(const qlmserver::GatewayAnswer& a) {
    rt::AmfPacket p = rt::AmfPacket::decode(a.body);
    return p.bodies.at(0).value;
}

// A development server's game side on a fresh data folder, with a signed-in player.
struct Server {
    fs::path dir;
    qlmserver::HandlerTable handlers;
    qlmserver::FaultInjection faults;
    std::unique_ptr<qlmserver::Database> db;
    std::unique_ptr<qlmserver::RequestJournal> journal;
    std::unique_ptr<qlmserver::game::GameService> game;
    int next = 0;

    explicit Server(bool journaled) {
        // The process id keeps parallel runs apart, but two Servers in one process would share
        // this folder, so only one may live at a time.
        dir = fs::temp_directory_path() / ("qlm-journal-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        db = std::make_unique<qlmserver::Database>(dir.string());
        // Left null for the unjournaled run; call() hands that null on to the gateway.
        if (journaled) journal = std::make_unique<qlmserver::RequestJournal>(dir.string());
        game = std::make_unique<qlmserver::game::GameService>(qlmserver::game::GameService::Options{
            std::string(QLM_BINARY_DIR) + "/content", dir.string(), true});
        // Must come before the first call(), which finds its handlers in this table.
        game->install(handlers);
        // The two set-up calls take the ids bench-1 and bench-2, so the first measured call is
        // bench-3.
        rt::Value session = call("qlmTest", "issueSession", {"acct-bench", rt::Value::null(), "Bench"});
        rt::Value body = session.get("body");
        call("qlmService", "login", {body.get("sessionKey"), body.get("nonce"), "FACEBOOK"});
    }
    ~Server() {
        // Whatever works on the folder goes before the folder does, the game first, as it was made
        // last.
        game.reset();
        journal.reset();
        db.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Makes a new gateway for each call, so what must last between calls lives in the members
    // passed to it. Both variants send a request id, which leaves the journal pointer as their
    // only difference.
    rt::Value call(const std::string& destination, const std::string& operation,
                   std::vector<rt::Value> args) {
        qlmserver::AmfGateway gateway(handlers, faults, db.get(), journal.get());
        rt::Bytes bytes = packet(destination, operation, std::move(args), "bench-" + std::to_string(++next));
        return answerOf(gateway.handle(bytes, "127.0.0.1"));
    }
};

void saveUser(benchmark::State& state, bool journaled) {
    Server server(journaled);
    rt::Value answer;
    for (auto _ : state) {
        answer = server.call("qlmService", "saveUser", {});
        // SkipWithError doesn't leave the loop by itself, hence the break.
        if (!rt::AcknowledgeMessage::isAcknowledge(answer)) {
            state.SkipWithError("the call was not answered");
            break;
        }
    }
    if (journaled) state.counters["kept"] = double(server.journal->size());
    // Encodes the answer message again, so this is its size without the packet around it.
    state.counters["answer_bytes"] = double(rt::AmfCodec::encode(answer).size());
}

void BM_SaveUserJournaled(benchmark::State& state) {
    saveUser(state, true);
}
void BM_SaveUserUnjournaled(benchmark::State& state) {
    saveUser(state, false);
}
BENCHMARK(BM_SaveUserUnjournaled)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_SaveUserJournaled)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
