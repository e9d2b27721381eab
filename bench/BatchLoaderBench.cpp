// Loading 100 files of 10 KB through the batch loader from a loopback HTTP server, with the time per
// batch and the process's peak resident memory.

#include "runtime/net/BatchLoader.h"
#include "runtime/net/HttpTransport.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>

#include <thread>

namespace {

class LoopbackFiles {
public:
    LoopbackFiles() {
        // The number in the path only has to match; every file has the same 10240 bytes.
        _server.Get(R"(/files/(\d+)\.bin)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10 * 1024, 'q'), "application/octet-stream");
        });
        // Without it, answers written in two parts wait for the delayed acknowledgement (~40 ms).
        _server.set_tcp_nodelay(true);
        // The system picks a free port, and binding before the thread starts means that url() has
        // the port as soon as the constructor returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Yields until the server reports that it is running; the bound keeps a failed start from
        // hanging here.
        for (int i = 0; i < 10000000 && !_server.is_running(); ++i) std::this_thread::yield();
    }
    // stop() makes the listening call return, so join() can finish. Destroying a thread that is
    // still joinable would end the program.
    ~LoopbackFiles() {
        _server.stop();
        _thread.join();
    }
    std::string url(int i) const {
        return "http://127.0.0.1:" + std::to_string(_port) + "/files/" + std::to_string(i) + ".bin";
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The server is declared first and so destroyed last, after the client and transport that use it.
void BM_BatchLoaderHundredFiles(benchmark::State& state) {
    LoopbackFiles server;
    rt::HttpClient client;
    rt::HttpTransport transport(client);
    for (auto _ : state) {
        rt::BatchLoader loader(transport);
        for (int i = 0; i < 100; ++i) loader.add("f" + std::to_string(i), server.url(i), i % 3);
        bool complete = false;
        // Registered before start(), so the completion cannot be missed.
        auto sub = loader.addEventListener(rt::BatchLoader::COMPLETE, [&](rt::Event&) { complete = true; });
        loader.start();
        // Each round waits on the client, then polls the loader; the limit ends a batch that never
        // completes.
        for (int round = 0; round < 100000 && !complete; ++round) {
            client.wait(1);
            loader.poll();
        }
        if (!complete || !loader.failedItems().empty()) state.SkipWithError("the batch did not load");
        benchmark::DoNotOptimize(loader.getBinary("f99"));
    }
    state.counters["peak_rss_MB"] = peakRssMb();
    // Items are files, so 10 iterations count as 1000.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_BatchLoaderHundredFiles)->Unit(benchmark::kMillisecond);

}  // namespace
