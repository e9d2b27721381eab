// Writes seeds for the AMF targets with the project's own encoders, into the corpus folder given
// (fuzz/corpus): every record type as AMF3 and AMF0 values, a request of every game operation, and
// what the local server answers each (signed in, on the sample content), as a packet and as the
// value it carries. Usage: fuzz_seeds CORPUS_FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllRecords.h"
#include "FuzzServer.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/services/GameOperations.h"
#include "runtime/amf/AmfCodec.h"
#include "runtime/amf/RecordType.h"

namespace {

namespace fs = std::filesystem;
using rt::Value;

void put(const fs::path& file, int selector, const rt::Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (selector >= 0) out.put(static_cast<char>(selector));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Arguments a call of each operation takes (a friend, a town object, an item of the sample content);
// an operation not named here is called without arguments, and once with a few of each kind.
std::vector<Value> argumentsOf(std::string_view operation) {
    Value friends = Value::array({"9007199254740993", "2002"});
    if (operation == "sendGift") return {friends, 1};
    if (operation == "requestDeed") return {friends, "Deed"};
    if (operation == "sendHelpRequest") return {1, 1, friends};
    if (operation == "buyAndPlaceTownTile") return {"teapotHouse", 30, 30, false, false};
    if (operation == "moveTownTile" || operation == "flipTownTile") return {1, 31, 31, true};
    if (operation == "purchaseItem" || operation == "consumeItem" || operation == "sellItem") return {1, 1};
    if (operation == "startScene" || operation == "buyScene") return {1};
    if (operation == "completeScene") return {1, 1000, 3, Value::array({1, 2})};
    if (operation == "visitFriend") return {"2002"};
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    qlmfuzz::registerAllRecordAliases();
    int written = 0;
    qlmfuzz::AllRecords::each([&]<class R>() {
        std::string name = R::recordType().defaultAlias();
        name = name.substr(name.rfind('.') + 1);
        Value v = rt::toValue(R{});
        put(corpus / "records" / ("gen-" + name), 0, rt::AmfCodec::encode(v, rt::AmfFormat::Amf3));
        put(corpus / "amf_decoder" / ("gen-" + name + "-amf3"), 0,
            rt::AmfCodec::encode(v, rt::AmfFormat::Amf3));
        put(corpus / "amf_decoder" / ("gen-" + name + "-amf0"), 1,
            rt::AmfCodec::encode(v, rt::AmfFormat::Amf0));
        written += 3;
    });
    qlmfuzz::FuzzServer server(fs::temp_directory_path() / ("qlm-seeds-" + std::to_string(::getpid())));
    for (std::string_view op : qlm::services::GameOperations::ALL) {
        std::string name(op);
        const std::pair<const char*, std::vector<Value>> variants[] = {
            {"", argumentsOf(op)}, {"-odd", {1, "x", Value::array({"2002"}), true}}};
        for (const auto& [suffix, args] : variants) {
            rt::Bytes request =
                qlmfuzz::requestPacket(std::string(qlm::services::GameOperations::DESTINATION), name, args);
            std::string file = "gen-" + name + suffix;
            put(corpus / "server_request" / file, -1, request);
            qlmserver::GatewayAnswer answer = server.handle(request);
            put(corpus / "amf_decoder" / (file + "-answer"), 2, answer.body);
            rt::AmfPacket packet = rt::AmfPacket::decode(answer.body);
            if (!packet.bodies.empty())
                put(corpus / "records" / (file + "-answer"), 0,
                    rt::AmfCodec::encode(packet.bodies[0].value.get("body"), rt::AmfFormat::Amf3));
            written += 3;
        }
    }
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("qlm-seeds-" + std::to_string(::getpid())), ec);
    std::fprintf(stderr, "fuzz_seeds: %d seeds in %s\n", written, corpus.c_str());
    return 0;
}
