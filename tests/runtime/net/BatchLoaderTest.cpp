/*
 * Drives a BatchLoader through a scripted transport, so no network is used and the test decides
 * when each request ends. An outcome queued with succeed or failWith runs inside the transport's
 * next poll, which the tests reach through the loader's own poll. Recorder turns loader events
 * into short strings whose order the tests compare. The usual sequence is add, start, poll to open
 * requests, queue outcomes, then poll again to deliver them.
 */
#include "runtime/net/BatchLoader.h"

#include "runtime/io/FileUrl.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace rt {
namespace {

// A transport whose requests finish when the test says so, inside the next poll.
class ScriptedTransport : public LoadTransport {
public:
    struct Request {
        std::string url;
        Callbacks callbacks;
    };
    // The address goes into a list that is never shortened, so a second load of the same address
    // shows up as a second entry. The callbacks stay in the map under a handle that counts up from
    // 1 and is never used twice.
    uint64_t start(const std::string& url, Callbacks callbacks) override {
        started.push_back(url);
        _open[_next] = {url, std::move(callbacks)};
        return _next++;
    }
    // Only a request that is still open adds to the count. Erasing it also drops its callbacks, so
    // an outcome queued for it earlier finds nothing to call.
    void cancel(uint64_t handle) override {
        if (_open.erase(handle) > 0) ++cancelled;
    }
    void poll() override {
        // The list is moved out before the loop, so an action that a callback adds waits for the
        // next poll and cannot disturb this iteration. The clear afterwards gives the moved-from
        // vector a known empty state.
        auto actions = std::move(_actions);
        _actions.clear();
        for (auto& action : actions) action();
    }
    // Queues an outcome for the open request of `url`, run on the next poll.
    void succeed(const std::string& url, const std::string& body) {
        // The address is looked up when the action runs, not when it is queued. If no open request
        // matches by then, nothing happens, and if several do, the one with the lowest handle is
        // taken.
        _actions.push_back([this, url, body] {
            for (auto it = _open.begin(); it != _open.end(); ++it)
                if (it->second.url == url) {
                    // The callbacks are moved out and the entry erased before either is called,
                    // because a callback may start or cancel requests and so change the map.
                    // Returning right after them keeps the erased iterator from being used again.
                    auto cb = std::move(it->second.callbacks);
                    _open.erase(it);
                    // Exactly one progress report is made, at half the size rounded down: a body
                    // of 4 bytes reports 2 of 4, one of 3 bytes reports 1 of 3.
                    cb.progress(body.size() / 2, body.size());
                    cb.done(std::vector<uint8_t>(body.begin(), body.end()));
                    return;
                }
        });
    }
    // Works like succeed, with the same late lookup and the same removal before the call, but
    // reports no progress first.
    void failWith(const std::string& url, const std::string& reason) {
        _actions.push_back([this, url, reason] {
            for (auto it = _open.begin(); it != _open.end(); ++it)
                if (it->second.url == url) {
                    auto cb = std::move(it->second.callbacks);
                    _open.erase(it);
                    cb.fail(reason);
                    return;
                }
        });
    }
    size_t open() const { return _open.size(); }

    std::vector<std::string> started;
    int cancelled = 0;

private:
    std::map<uint64_t, Request> _open;
    std::vector<std::function<void()>> _actions;
    uint64_t _next = 1;
};

struct Recorder {
    std::vector<std::string> events;
    SubscriptionBag subs;
    // Progress events are left out on purpose of the list, so the expected sequences hold only
    // results of items and of the whole batch.
    void attach(BatchLoader& loader) {
        for (auto type : {BatchLoader::ITEM_COMPLETE, BatchLoader::ITEM_ERROR, BatchLoader::COMPLETE}) {
            // The listener keeps a pointer to this Recorder, so the object must not move or go
            // away while events can still reach it.
            subs += loader.addEventListener(type, [this](Event& e) {
                auto& le = static_cast<LoaderEvent&>(e);
                // An event with an id becomes its type, a space and the id, such as "itemComplete
                // low". The batch event has no id and stays "complete".
                events.push_back(le.type() + (le.id.empty() ? "" : " " + le.id));
            });
        }
    }
};

TEST(BatchLoader, LoadsByPriorityWithinTheConnectionLimitAndCompletesOnce) {
    ScriptedTransport http;
    BatchLoader loader(http);
    Recorder rec;
    rec.attach(loader);
    loader.setMaxConnections(2);
    loader.add("low", "http://h/low.bin", 0);
    loader.add("scene", "http://h/scene.xml", 100);
    loader.add("mid1", "http://h/mid1.bin", 10);
    loader.add("mid2", "http://h/mid2.bin", 10);
    loader.poll();
    EXPECT_TRUE(http.started.empty()) << "nothing loads before start";
    loader.start();
    loader.poll();
    // With two connections, priority 100 goes first and the earlier of the two items at priority
    // 10 takes the second place. The item with priority 0 was added first and still waits.
    EXPECT_EQ(http.started, (std::vector<std::string>{"http://h/scene.xml", "http://h/mid1.bin"}));
    // Ending one request frees one place, and the poll that delivers the result also fills it.
    http.succeed("http://h/mid1.bin", "m1");
    loader.poll();
    EXPECT_EQ(http.started.back(), "http://h/mid2.bin") << "equal priorities load in the order added";
    // Both outcomes run in the next poll in the order queued here, which fixes the order of their
    // events. That poll also opens the request for low, so its outcome can be queued afterwards.
    http.succeed("http://h/scene.xml", "<s/>");
    http.succeed("http://h/mid2.bin", "m2");
    loader.poll();
    http.succeed("http://h/low.bin", "lo");
    loader.poll();
    // One more poll with nothing left to do shows that the closing event is not sent again.
    loader.poll();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"itemComplete mid1", "itemComplete scene",
                                                    "itemComplete mid2", "itemComplete low", "complete"}));
    EXPECT_EQ(loader.getText("scene"), std::optional<std::string>("<s/>"));
    EXPECT_EQ(loader.get("scene")->status, BatchLoader::Status::Finished);
    EXPECT_NE(loader.get("scene")->downloadId, loader.get("low")->downloadId);
}

TEST(BatchLoader, ProgressCountsItemsAndBytes) {
    ScriptedTransport http;
    BatchLoader loader(http);
    std::vector<std::pair<size_t, double>> progress;
    auto sub = loader.addEventListener(BatchLoader::PROGRESS, [&](Event& e) {
        auto& le = static_cast<LoaderEvent&>(e);
        progress.emplace_back(le.itemsDone, le.ratio);
    });
    std::vector<uint64_t> itemBytes;
    auto sub2 = loader.addEventListener(BatchLoader::ITEM_PROGRESS, [&](Event& e) {
        itemBytes.push_back(static_cast<LoaderEvent&>(e).bytesLoaded);
    });
    loader.add("a", "http://h/a", 0);
    loader.add("b", "http://h/b", 0);
    loader.start();
    loader.poll();
    http.succeed("http://h/a", "1234");
    loader.poll();
    // The transport reports half of the 4 bytes, hence the single value 2.
    EXPECT_EQ(itemBytes, std::vector<uint64_t>{2});
    ASSERT_FALSE(progress.empty());
    // The ratio here follows items: one of two is done, which gives 0.5 whatever the size of the
    // other.
    EXPECT_EQ(progress.back(), std::make_pair(size_t{1}, 0.5));
    http.failWith("http://h/b", "HTTP 404");
    loader.poll();
    EXPECT_EQ(progress.back(), std::make_pair(size_t{2}, 1.0)) << "a failed item counts as done";
}

TEST(BatchLoader, ErrorsEndWithTheAddressAndFailedItemsReload) {
    ScriptedTransport http;
    BatchLoader loader(http);
    std::string message;
    auto sub = loader.addEventListener(BatchLoader::ITEM_ERROR,
                                       [&](Event& e) { message = static_cast<LoaderEvent&>(e).message; });
    Recorder rec;
    rec.attach(loader);
    loader.add("art", "http://h/art/ui.zip");
    loader.start();
    loader.poll();
    http.failWith("http://h/art/ui.zip", "HTTP 500");
    loader.poll();
    // Taking what follows the last slash gives the bare file name only if the address is the very
    // end of the message.
    EXPECT_EQ(message.substr(message.rfind('/') + 1), "ui.zip") << message;
    EXPECT_NE(message.find("HTTP 500"), std::string::npos);
    ASSERT_EQ(loader.failedItems().size(), 1u);
    EXPECT_FALSE(loader.getBinary("art"));

    // Reload takes the address, not the id, and works after the batch has completed without
    // another start.
    loader.reload("http://h/art/ui.zip");
    loader.poll();
    http.succeed("http://h/art/ui.zip", "zip");
    loader.poll();
    EXPECT_TRUE(loader.failedItems().empty());
    // The reload makes the batch unfinished again, so a second closing event follows once the item
    // has loaded.
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"itemError art", "complete", "itemComplete art", "complete"}));
}

TEST(BatchLoader, PauseResumeCancelAndRemoveStopRequests) {
    ScriptedTransport http;
    BatchLoader loader(http);
    Recorder rec;
    rec.attach(loader);
    loader.add("a", "http://h/a");
    loader.add("b", "http://h/b");
    loader.start();
    loader.poll();
    EXPECT_EQ(http.open(), 2u);
    loader.pause();
    // The requests are gone as soon as pause returns, with no poll in between. Their items fall
    // back to not started, which is what lets resume open them anew.
    EXPECT_EQ(http.open(), 0u);
    EXPECT_EQ(loader.get("a")->status, BatchLoader::Status::NotStarted);
    loader.poll();
    EXPECT_EQ(http.started.size(), 2u) << "a paused loader starts nothing";
    loader.resume();
    loader.poll();
    // Both items are requested from the beginning again, so two starts become four.
    EXPECT_EQ(http.started.size(), 4u);
    EXPECT_TRUE(loader.remove("b"));
    EXPECT_FALSE(loader.has("b"));
    EXPECT_EQ(http.open(), 1u);
    loader.cancel();
    EXPECT_FALSE(loader.isRunning());
    EXPECT_EQ(http.open(), 0u);
    // Pause stopped two requests, remove stopped one and cancel the last one, which makes four.
    EXPECT_EQ(http.cancelled, 4);
    loader.poll();
    EXPECT_TRUE(rec.events.empty()) << "stopped requests report nothing";
}

TEST(BatchLoader, LoadNowJumpsTheLimitAndLocalOnlyIsReported) {
    ScriptedTransport http;
    BatchLoader loader(http);
    loader.setMaxConnections(1);
    loader.add("first", "http://h/1");
    loader.add("second", "http://h/2");
    // A file address is not handed to the transport, so it never appears among the started
    // requests counted below.
    loader.add("local", "file:///nonexistent/x.png");
    loader.start();
    loader.poll();
    EXPECT_EQ(http.started.size(), 1u);
    // The request opens within this call, without a poll, although the one allowed connection is
    // taken.
    loader.loadNow("http://h/2");
    EXPECT_EQ(http.started.size(), 2u);
    EXPECT_FALSE(loader.isOnlyLoadingLocalFiles());
    http.succeed("http://h/1", "1");
    http.succeed("http://h/2", "2");
    // Both remote items end in this poll, so afterwards no request to a host is left to make the
    // answer false.
    loader.poll();
    loader.poll();
    EXPECT_TRUE(loader.isOnlyLoadingLocalFiles());
}

TEST(BatchLoader, ListenersMayChangeTheQueueDuringEvents) {
    ScriptedTransport http;
    BatchLoader loader(http);
    Recorder rec;
    rec.attach(loader);
    auto sub = loader.addEventListener(BatchLoader::ITEM_COMPLETE, [&](Event& e) {
        auto& le = static_cast<LoaderEvent&>(e);
        if (le.id == "a") {
            // The listener removes the very item whose event is being sent and adds another one.
            // The loader must therefore not rely on the old item, or on its place in the queue,
            // once the listener returns.
            loader.remove("a");
            loader.add("c", "http://h/c");
        }
    });
    loader.add("a", "http://h/a");
    loader.start();
    loader.poll();
    http.succeed("http://h/a", "x");
    loader.poll();
    EXPECT_FALSE(loader.has("a"));
    EXPECT_EQ(http.started.back(), "http://h/c");
    http.succeed("http://h/c", "y");
    loader.poll();
    // The closing event comes only after c, because the loader has to look at the queue as the
    // listener left it.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"itemComplete a", "itemComplete c", "complete"}));
}

TEST(BatchLoader, FileAddressesLoadOnTheNextPollWithoutTheHttpTransport) {
    qlmtest::TempFolder dir;
    // These streams are temporaries that close at the end of each statement, so the contents are
    // on disk before the loader reads them.
    std::ofstream(dir.path() / "a.txt") << "alpha";
    std::filesystem::create_directories(dir.path() / "assets");
    std::ofstream(dir.path() / "assets" / "b.txt") << "beta";
    ScriptedTransport http;
    // The second argument is the folder that relative file addresses start from, so
    // "file:assets/b.txt" means b.txt in the assets folder below it.
    BatchLoader loader(http, dir.path());
    Recorder rec;
    rec.attach(loader);
    loader.add("a", FileUrl::fromPath(dir.path() / "a.txt"));
    loader.add("b", "file:assets/b.txt");
    loader.add("missing", FileUrl::fromPath(dir.path() / "none.txt"));
    loader.add("escape", "file:../a.txt");
    loader.start();
    loader.poll();
    loader.poll();
    EXPECT_TRUE(http.started.empty());
    EXPECT_EQ(loader.getText("a"), std::optional<std::string>("alpha"));
    // Passing true hands out the text and then drops the stored bytes, which the next check
    // confirms.
    EXPECT_EQ(loader.getText("b", true), std::optional<std::string>("beta"));
    EXPECT_TRUE(loader.get("b")->bytes.empty()) << "clear must free the bytes";
    EXPECT_EQ(loader.get("missing")->status, BatchLoader::Status::Failed);
    EXPECT_EQ(loader.get("escape")->status, BatchLoader::Status::Failed);
    // Two items failed, yet the batch still completes, and does so once.
    EXPECT_EQ(rec.events.back(), "complete");
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "complete"), 1);
}

// A released item stays finished with no bytes: every getter gives none rather than decoding an
// empty body into an error, the others keep theirs, and a reload brings the bytes back.
TEST(BatchLoader, AReleasedItemGivesNoneFromEveryGetterUntilItLoadsAgain) {
    ScriptedTransport http;
    BatchLoader loader(http);
    loader.add("pic", "http://h/art/a.png", 0, BatchLoader::LoadType::Image);
    loader.add("snd", "http://h/sfx/a.mp3", 0, BatchLoader::LoadType::Sound);
    loader.add("other", "http://h/xml/b.xml", 0, BatchLoader::LoadType::Xml);
    // No outcome is ever queued for this item, so it is still loading when release is tried on it.
    loader.add("late", "http://h/xml/late.xml", 0, BatchLoader::LoadType::Xml);
    loader.start();
    loader.poll();
    // Neither this body nor the next is valid for its type. The items still finish, since decoding
    // is left to the getters.
    http.succeed("http://h/art/a.png", "not a png");
    http.succeed("http://h/sfx/a.mp3", "not a sound");
    http.succeed("http://h/xml/b.xml", "<b/>");
    loader.poll();
    EXPECT_FALSE(loader.release("late")) << "an item still loading has nothing to release";
    EXPECT_FALSE(loader.release("absent"));
    EXPECT_FALSE(loader.get("late")->released);
    for (const char* id : {"pic", "snd"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(loader.release(id));
        const auto* item = loader.get(id);
        EXPECT_EQ(item->status, BatchLoader::Status::Finished);
        EXPECT_TRUE(item->released);
        EXPECT_TRUE(item->bytes.empty());
        // An empty vector can still hold its allocation, so the capacity is checked as well as the
        // size.
        EXPECT_EQ(item->bytes.capacity(), 0u) << "the body's memory must go";
        EXPECT_FALSE(loader.getBinary(id));
        EXPECT_FALSE(loader.getText(id));
        // With the bytes gone, a getter that still tried to decode would meet an empty body and
        // could throw. It has to notice the release first and return nothing.
        EXPECT_NO_THROW(EXPECT_FALSE(loader.getXml(id)));
        EXPECT_NO_THROW(EXPECT_FALSE(loader.getBitmap(id)));
        EXPECT_NO_THROW(EXPECT_FALSE(loader.getSound(id)));
    }
    EXPECT_EQ(loader.getText("other"), std::optional<std::string>("<b/>")) << "only the released lose bytes";
    loader.reload("http://h/art/a.png");
    // The mark is taken off by reload itself, before any poll and before new bytes arrive.
    EXPECT_FALSE(loader.get("pic")->released);
    loader.poll();
    http.succeed("http://h/art/a.png", "again");
    loader.poll();
    // The text getter hands back the raw body whatever type the item was added with, so an image
    // item can be read this way.
    EXPECT_EQ(loader.getText("pic"), std::optional<std::string>("again"));
}

TEST(BatchLoader, TypedGettersDecodeOrNameTheAddress) {
    ScriptedTransport http;
    BatchLoader loader(http);
    loader.add("xml", "http://h/xml/levels.xml", 0, BatchLoader::LoadType::Xml);
    loader.add("pic", "http://h/art/bad.png", 0, BatchLoader::LoadType::Image);
    loader.add("snd", "http://h/sfx/bad.mp3", 0, BatchLoader::LoadType::Sound);
    loader.start();
    loader.poll();
    http.succeed("http://h/xml/levels.xml", "<levels><level id=\"1\"/></levels>");
    http.succeed("http://h/art/bad.png", "not a png");
    http.succeed("http://h/sfx/bad.mp3", "not a sound");
    loader.poll();
    // The parsed document must stand on its own, because the bytes it came from are dropped in the
    // same call.
    auto xml = loader.getXml("xml", true);
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->root().child("level").attribute("id").as_int(), 1);
    EXPECT_FALSE(loader.getXml("xml")) << "cleared bytes give nothing the second time";
    try {
        // The download itself succeeded, so the failure appears only here, and the message must
        // carry the address to show which file was bad.
        loader.getBitmap("pic");
        ADD_FAILURE() << "bad picture bytes were decoded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("bad.png"), std::string::npos) << e.what();
    }
    try {
        loader.getSound("snd");
        ADD_FAILURE() << "bad sound bytes were decoded";
    } catch (const SoundError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.mp3"), std::string::npos) << e.what();
    }
    // An unknown id is an ordinary empty answer, unlike bytes that are there but cannot be
    // decoded.
    EXPECT_FALSE(loader.getBitmap("absent"));
}

TEST(BatchLoader, BadItemsAreRefused) {
    ScriptedTransport http;
    BatchLoader loader(http);
    loader.add("a", "http://h/a");
    // The id alone must be unique, so a different address does not make a repeated id acceptable.
    EXPECT_THROW(loader.add("a", "http://h/b"), std::invalid_argument);
    EXPECT_THROW(loader.add("", "http://h/b"), std::invalid_argument);
    EXPECT_THROW(loader.add("b", ""), std::invalid_argument);
}

}  // namespace
}  // namespace rt
