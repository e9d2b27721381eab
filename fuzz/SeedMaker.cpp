// Writes seeds for the AMF targets with the project's own encoders, into the corpus folder given
// (fuzz/corpus): every record type as AMF3 and AMF0 values, a request of every game operation, and
// what the local server answers each (signed in, on the sample content), as a packet and as the
// value it carries. Also what the local server's device services answer the client's stand-ins, and
// the purchase records of the stores' stand-ins and of the web page. Usage: fuzz_seeds CORPUS_FOLDER
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AllRecords.h"
#include "FuzzServer.h"
#include "dev/DevServices.h"
#include "qlm/persist/RecordAliases.h"
#include "qlm/services/GameOperations.h"
#include "runtime/amf/AmfCodec.h"
#include "runtime/amf/RecordType.h"
#include "runtime/io/Json.h"
#include "runtime/services/DeferredCalls.h"
#include "runtime/services/LocalGooglePlayBilling.h"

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

void putText(const fs::path& file, std::initializer_list<int> selectors, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    for (int s : selectors) out.put(static_cast<char>(s));
    out << text;
}

// The service_answers target's status byte of an HTTP status.
int statusSelector(int status) {
    switch (status) {
        case 201:
            return 3;
        case 409:
            return 5;
        case 500:
            return 6;
        case 503:
            return 7;
        default:
            return status >= 400 ? 4 : 0;
    }
}

// A Google Play purchase record as the store's stand-in writes it.
std::string googlePlayRecord() {
    rt::DeferredCalls calls;
    rt::LocalGooglePlayBilling billing(calls);
    std::string record;
    billing.setSigner([&](const std::string& signedData) {
        record = signedData;
        return std::string();
    });
    billing.start("", nullptr);
    calls.advance(0);
    billing.addItem({"qlm.roses.30", "30 roses", "", "$1"});
    billing.purchase("qlm.roses.30", nullptr);
    calls.advance(0);
    return record;
}

// What the device services of the local server answer the stand-ins' requests, and the purchase
// records; gives the number of seeds written.
int deviceServiceSeeds(const fs::path& corpus, const fs::path& dataDir) {
    int written = 0;
    fs::create_directories(dataDir);
    qlmserver::dev::DevServices services({dataDir.string(), ""});
    httplib::Server http;
    services.install(http);
    int port = http.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { http.listen_after_bind(); });
    httplib::Client client("127.0.0.1", port);
    const fs::path dir = corpus / "service_answers";
    // Each seed: the exchange, the status, the server's body.
    auto keep = [&](const std::string& name, int exchange, const httplib::Result& r) {
        if (!r) return;
        putText(dir / ("gen-" + name), {exchange, statusSelector(r->status)}, r->body);
        ++written;
    };
    auto post = [&](const std::string& path, const std::string& body, const httplib::Headers& headers = {}) {
        return client.Post(path, headers, body, "application/json");
    };
    const std::string user = qlmserver::dev::DevServices::TEST_USER_BEN;
    auto login = post("/dev/social/login", "{}");
    keep("graph-sign-in", 0, login);
    std::string token = login ? rt::Json::parse(login->body).value("accessToken", "") : "";
    httplib::Headers bearer{{"Authorization", "Bearer " + token}};
    keep("graph-feed-posted", 1 + 8,
         post("/graph/me/feed", R"({"message":"hello","to":")" + user + "\"}", bearer));
    keep("graph-friends", 1, client.Get("/graph/me/friends", bearer));
    keep("graph-feed", 1, client.Get("/graph/me/feed", bearer));
    keep("graph-unknown-token", 1, client.Get("/graph/me/friends", {{"Authorization", "Bearer QLM0"}}));
    keep("graph-unsupported", 1 + 8, post("/graph/me/friends/more", "{}", bearer));
    keep("social-sign-in", 2,
         post("/dev/social/login",
              R"({"permissions":"public_profile,user_friends","userId":")" + user + "\"}"));
    keep("social-sign-in-new", 2, post("/dev/social/login", R"({"permissions":"public_profile"})"));
    for (const char* outcome : {"cancel", "failure"}) {
        (void)post("/control/social/next-login", std::string(R"({"outcome":")") + outcome + "\"}");
        keep(std::string("social-sign-in-") + outcome, 2, post("/dev/social/login", R"({"permissions":""})"));
    }
    const std::string record = googlePlayRecord();
    keep("google-signature", 3, post("/dev/billing/google/sign", record));
    keep("google-not-a-record", 3, post("/dev/billing/google/sign", "{}"));
    keep("public-key", 4, client.Get("/dev/billing/public-key"));
    const std::string buyer = R"({"userId":"local-amazon-user","sku":"qlm.roses.30"})";
    auto receipt = post("/dev/billing/amazon/receipts", buyer);
    keep("amazon-receipt", 5, receipt);
    keep("amazon-receipt-refused", 5, post("/dev/billing/amazon/receipts", "{}"));
    (void)post("/dev/billing/amazon/receipts", buyer);
    keep("amazon-unfulfilled", 6, client.Get("/dev/billing/amazon/unfulfilled?userId=local-amazon-user"));
    keep("amazon-none-unfulfilled", 6, client.Get("/dev/billing/amazon/unfulfilled?userId=nobody"));
    keep("amazon-unfulfilled-refused", 6, client.Get("/dev/billing/amazon/unfulfilled"));
    keep("offer-code", 7, post("/dev/offers/codes", R"({"userId":"100000000000000003"})"));
    keep("offer-code-refused", 7, post("/dev/offers/codes", "{}"));
    http.stop();
    thread.join();

    // The store receipts: a Google Play record (bought, and found owned) and the signature the
    // server gives it, each with every kind of verification answer; the web page's results.
    const fs::path receipts = corpus / "store_receipts";
    for (int answer = 0; answer < 4; ++answer) {
        putText(receipts / ("gen-google-bought-" + std::to_string(answer)), {0, answer}, record);
        putText(receipts / ("gen-google-owned-" + std::to_string(answer)), {1, answer}, record);
        written += 2;
    }
    auto result = [](const std::string& status) {
        return rt::Json::stringifyValue(
            rt::Value::object({{"request_id", "@txn"},
                               {"status", status},
                               {"signed_request", "c2lnbmVkLXJlcXVlc3Q.eyJhbGdvcml0aG0iOiJITUFDIn0"}}));
    };
    for (int answer = 0; answer < 4; ++answer) {
        putText(receipts / ("gen-page-polled-" + std::to_string(answer)), {2, answer}, result("completed"));
        putText(receipts / ("gen-page-called-" + std::to_string(answer)), {3, answer}, result("completed"));
        putText(receipts / ("gen-page-record-" + std::to_string(answer)), {3, answer + 4},
                result("completed"));
        written += 3;
    }
    putText(receipts / "gen-page-failed", {2, 0}, result("failed"));
    putText(
        receipts / "gen-page-other-order", {3, 0},
        rt::Json::stringifyValue(rt::Value::object({{"request_id", "another"}, {"status", "completed"}})));
    written += 2;
    return written;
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
    written += deviceServiceSeeds(
        corpus, fs::temp_directory_path() / ("qlm-seeds-" + std::to_string(::getpid())) / "dev");
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("qlm-seeds-" + std::to_string(::getpid())), ec);
    std::fprintf(stderr, "fuzz_seeds: %d seeds in %s\n", written, corpus.c_str());
    return 0;
}
