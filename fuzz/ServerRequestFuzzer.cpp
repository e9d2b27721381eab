// Feeds untrusted request bodies to the local server's AMF gateway, with the game's operations
// installed on the sample content, a fresh data folder and one player signed in (FuzzServer.h). A
// request that cannot be decoded is answered with an error message; whatever comes in, the server
// answers with an AMF packet the client can decode, and never crashes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "FuzzServer.h"
#include "runtime/amf/AmfError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qlmfuzz::FuzzServer server(qlmfuzz::scratchFolder() / "server");
    qlmserver::GatewayAnswer answer = server.handle(std::span<const uint8_t>(data, size));
    if (answer.kind != qlmserver::GatewayAnswer::Kind::Answer) return 0;
    try {
        rt::AmfPacket packet = rt::AmfPacket::decode(answer.body);
        if (packet.bodies.empty()) std::abort();
    } catch (const rt::AmfError&) {
        std::abort();
    }
    return 0;
}
