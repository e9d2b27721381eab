// Feeds untrusted request bodies to the local server's AMF gateway, with the game's operations
// installed on the sample content and a fresh data folder. A request that cannot be decoded is
// answered with an error message; whatever comes in, the server answers and never crashes.
#include <cstdint>
#include <span>

#include "AmfGateway.h"
#include "Database.h"
#include "FaultInjection.h"
#include "FuzzSupport.h"
#include "HandlerTable.h"
#include "game/GameService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    struct Server {
        std::string dataDir = (qlmfuzz::scratchFolder() / "server").string();
        qlmserver::HandlerTable handlers;
        qlmserver::FaultInjection faults;
        std::unique_ptr<qlmserver::Database> db;
        std::unique_ptr<qlmserver::game::GameService> game;
        Server() {
            std::filesystem::create_directories(dataDir);
            db = std::make_unique<qlmserver::Database>(dataDir);
            game = std::make_unique<qlmserver::game::GameService>(
                qlmserver::game::GameService::Options{QLM_SOURCE_DIR "/content", dataDir, true});
            game->install(handlers);
        }
    };
    static Server server;
    qlmserver::AmfGateway gateway(server.handlers, server.faults, server.db.get());
    (void)gateway.handle(std::span<const uint8_t>(data, size));
    return 0;
}
