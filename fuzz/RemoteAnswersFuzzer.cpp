// Feeds untrusted answers of the game server to the client's remoting path as the game takes them:
// a channel set over the HTTP client to a loopback server of this process, which answers the
// connect ping and the call. The first byte picks which of the two the input answers (the other gets
// a well-formed acknowledge): the call (an operation of the remote object) or the connect ping. The
// rest is the HTTP body. Every call gets exactly one answer, a result or a fault, within the
// channel set's time-out; a result's value is then read as the game reads it (the record types, every
// composite through the accessors the records use).
#include <httplib.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "AllRecords.h"
#include "ValueReading.h"
#include "runtime/amf/RecordType.h"
#include "runtime/net/HttpClient.h"
#include "runtime/remoting/AcknowledgeMessage.h"
#include "runtime/remoting/AmfPacket.h"
#include "runtime/remoting/ChannelSet.h"
#include "runtime/remoting/FaultEvent.h"
#include "runtime/remoting/RemoteObject.h"
#include "runtime/remoting/ResultEvent.h"

namespace {

// The loopback server: answers the ping with an acknowledge of its own, or with `fuzzed` when the
// ping is the one fuzzed, and the call likewise.
struct LoopbackServer {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string fuzzed;
    bool fuzzPing = false;

    LoopbackServer() {
        http.Post("/amf", [this](const httplib::Request& req, httplib::Response& res) {
            bool ping = false;
            std::string correlation;
            try {
                rt::AmfPacket p = rt::AmfPacket::decode(
                    rt::Bytes(reinterpret_cast<const uint8_t*>(req.body.data()),
                              reinterpret_cast<const uint8_t*>(req.body.data()) + req.body.size()));
                const rt::Value& m = p.bodies.at(0).value.at(0);
                ping = m.get("operation").isNumber();
                correlation = m.get("messageId").toString();
            } catch (const std::exception&) {
            }
            std::lock_guard lock(mutex);
            if (ping != fuzzPing) {
                rt::AcknowledgeMessage ack;
                ack.messageId = "ack-" + correlation;
                ack.correlationId = correlation;
                ack.body = rt::Value::object({{"status", "NONE"}});
                rt::AmfPacket answer;
                answer.version = 3;
                answer.bodies.push_back({"/1/onResult", "null", ack.toValue()});
                rt::Bytes bytes = answer.encode();
                res.set_content(std::string(bytes.begin(), bytes.end()), "application/x-amf");
                return;
            }
            res.set_content(fuzzed, "application/x-amf");
        });
        // Without it each answer waits on Nagle's algorithm and the client's delayed acknowledgement.
        http.set_tcp_nodelay(true);
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
    }
    ~LoopbackServer() {
        http.stop();
        thread.join();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (qlmfuzz::registerAllRecordAliases(), true);
    (void)registered;
    static LoopbackServer server;
    static rt::HttpClient http;
    if (size < 1) return 0;
    {
        std::lock_guard lock(server.mutex);
        server.fuzzed.assign(reinterpret_cast<const char*>(data + 1), size - 1);
        server.fuzzPing = (data[0] & 1) != 0;
    }
    auto channels = std::make_shared<rt::ChannelSet>(http);
    channels->addChannel("my-amf", "http://127.0.0.1:" + std::to_string(server.port) + "/amf");
    channels->setRequestTimeoutMs(10000);
    rt::RemoteObject remote("qlmService", {"getCurrentTime"});
    remote.setChannelSet(channels);
    int results = 0, faults = 0;
    rt::Value result;
    auto onResult = remote.addEventListener(rt::ResultEvent::RESULT, [&](rt::Event& e) {
        ++results;
        result = static_cast<rt::ResultEvent&>(e).result();
    });
    auto onFault = remote.addEventListener(rt::FaultEvent::FAULT, [&](rt::Event&) { ++faults; });
    remote.getOperation("getCurrentTime")->send({});
    for (int i = 0; i < 4000 && results + faults == 0; ++i) {
        http.wait(5);
        http.poll();
    }
    // One answer, never two, and never none.
    if (results + faults != 1) std::abort();
    if (results) {
        qlmfuzz::decodeAsEveryRecord(result);
        qlmfuzz::readEveryValue(
            result, [](const rt::Value& composite) { qlmfuzz::decodeAsEveryRecord(composite); }, 64);
    }
    return 0;
}
