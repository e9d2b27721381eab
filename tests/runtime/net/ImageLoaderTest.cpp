/*
 * Checks that the image loader answers a load with a single event, either a decoded bitmap or an
 * error naming the file, and stays silent once cancelled or disposed. Local pictures are written
 * to a temporary folder and loaded through file URLs, while HTTP goes to a stub that fails on its
 * next poll. Results arrive only through poll(), so the tests call it explicitly after load().
 */
#include "runtime/net/ImageLoader.h"

#include "runtime/io/FileUrl.h"
#include "runtime/io/ImageCodec.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rt {
namespace {

// Holds one pending request at most: start() keeps just the failure callback, cancel() drops it
// and poll() fires it. A second start() replaces the first.
class NoHttp : public LoadTransport {
public:
    uint64_t start(const std::string& url, Callbacks callbacks) override {
        started.push_back(url);
        _fail = std::move(callbacks.fail);
        return 1;
    }
    void cancel(uint64_t) override { _fail = nullptr; }
    void poll() override {
        // Called from a local, so the callback may call start() or cancel() without replacing the
        // function that is running.
        if (auto fail = std::move(_fail)) fail("Connect");
    }
    std::vector<std::string> started;

private:
    std::function<void(const std::string&)> _fail;
};

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before a test loads the file. Binary mode prevents newline translation.
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ImageLoader, LoadsAPictureOrReportsWhyNot) {
    qlmtest::TempFolder dir;
    writeFile(dir.path() / "thumb.png", ImageCodec::encodePng(Bitmap(3, 2, 0xFF00FF00)));
    // The extension promises a picture but the content is plain text, so the failure has to come
    // from decoding.
    writeFile(dir.path() / "fake.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    struct Row {
        const char* name;
        std::string url;
        bool ok;
    };
    const Row rows[] = {
        {"png from disk", FileUrl::fromPath(dir.path() / "thumb.png"), true},
        {"not a picture", FileUrl::fromPath(dir.path() / "fake.jpg"), false},
        {"missing file", FileUrl::fromPath(dir.path() / "none.png"), false},
        {"unreachable host", "http://127.0.0.1:1/profile.jpg", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NoHttp http;
        ImageLoader loader(http);
        std::vector<std::string> events;
        SubscriptionBag subs;
        subs += loader.addEventListener(ImageLoader::COMPLETE, [&](Event& e) { events.push_back(e.type()); });
        subs += loader.addEventListener(ImageLoader::IO_ERROR, [&](Event& e) { events.push_back(e.type()); });
        loader.load(row.url);
        EXPECT_TRUE(loader.isLoading());
        // The second poll must add nothing: one load gives one event.
        loader.poll();
        loader.poll();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], row.ok ? "complete" : "ioError");
        EXPECT_EQ(loader.bitmap().has_value(), row.ok);
        if (row.ok) {
            EXPECT_EQ(loader.bitmap()->width(), 3);
        } else {
            // The error text ends with the URL, so both are compared from their last slash on.
            std::string name = row.url.substr(row.url.rfind('/') + 1);
            EXPECT_EQ(loader.error().substr(loader.error().rfind('/') + 1), name) << loader.error();
        }
    }
}

TEST(ImageLoader, CancelAndDisposeAreSilent) {
    qlmtest::TempFolder dir;
    writeFile(dir.path() / "a.png", ImageCodec::encodePng(Bitmap(1, 1, 0xFFFFFFFF)));
    NoHttp http;
    ImageLoader loader(http);
    int events = 0;
    SubscriptionBag subs;
    subs += loader.addEventListener(ImageLoader::COMPLETE, [&](Event&) { ++events; });
    subs += loader.addEventListener(ImageLoader::IO_ERROR, [&](Event&) { ++events; });
    loader.load(FileUrl::fromPath(dir.path() / "a.png"));
    loader.cancel();
    loader.poll();
    loader.load("http://h/x.jpg");
    // Disposed while the stub still holds a failure to report, which the next poll must not turn
    // into an event.
    loader.dispose();
    loader.poll();
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(loader.bitmap());
}

}  // namespace
}  // namespace rt
