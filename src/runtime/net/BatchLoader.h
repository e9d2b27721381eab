#pragma once

// A queue of files to load, each keyed by an id, with an address, a priority (higher first, then in
// the order added), a load type and a download id. "file:" addresses go to the file transport, all
// others to the HTTP transport. At most `maxConnections` requests run at once; `loadNow` jumps the
// queue and the limit. Everything happens from `poll()` on the frame loop, which polls both
// transports; nothing blocks.
//
// Events (a `LoaderEvent` each), dispatched from `poll()`:
//   "itemProgress"  bytes of one item arrived;
//   "itemComplete"  one item loaded;
//   "itemError"     one item failed; the message ends with the item's address;
//   "progress"      after each item progress, completion or failure: items done of all, bytes;
//   "complete"      once the queue has nothing left to load (every item finished or failed) after
//                   `start`; items added or reloaded later load too and give a new "complete".
// Listeners may add, remove, reload, pause or cancel from inside any event.
//
// `pause` stops running requests and puts their items back in the queue; `resume` goes on. `cancel`
// does the same and stops the loader. A loaded item keeps its bytes until it is removed, `release`d
// or a getter is called with `clear`; after that it stays finished (`released` is set) and its
// getters give none, until it is reloaded.

#include "runtime/audio/Sound.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"
#include "runtime/io/XmlDocument.h"
#include "runtime/net/FileTransport.h"
#include "runtime/net/LoadTransport.h"
#include "runtime/render/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class LoaderEvent : public Event {
public:
    LoaderEvent(std::string type, std::string id, std::string url)
        : Event(std::move(type)), id(std::move(id)), url(std::move(url)) {}
    std::unique_ptr<Event> clone() const override { return std::make_unique<LoaderEvent>(*this); }

    std::string id;
    std::string url;
    std::string message;
    uint64_t bytesLoaded = 0;
    uint64_t bytesTotal = 0;
    size_t itemsDone = 0;
    size_t itemsTotal = 0;
    double ratio = 0;  // items done / items, 1 for an empty queue
};

class BatchLoader : public EventDispatcher {
public:
    static constexpr std::string_view ITEM_PROGRESS = "itemProgress";
    static constexpr std::string_view ITEM_COMPLETE = "itemComplete";
    static constexpr std::string_view ITEM_ERROR = "itemError";
    static constexpr std::string_view PROGRESS = "progress";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr size_t DEFAULT_MAX_CONNECTIONS = 6;

    enum class Status { NotStarted, Running, Finished, Failed };
    enum class LoadType { Binary, Text, Xml, Image, Sound, Movie };

    struct Item {
        std::string id;
        std::string url;
        int priority = 0;
        LoadType type = LoadType::Binary;
        uint64_t downloadId = 0;
        Status status = Status::NotStarted;
        uint64_t bytesLoaded = 0;
        uint64_t bytesTotal = 0;
        std::vector<uint8_t> bytes;
        std::string error;
        bool released = false;  // finished, but the bytes are gone: the getters give none
    };

    // `http` loads every address that is not "file:"; it must outlive the loader.
    explicit BatchLoader(LoadTransport& http, std::filesystem::path fileBase = {});
    ~BatchLoader() override;

    // Throws std::invalid_argument "[BatchLoader] ..." for an empty or used id or an empty address.
    const Item& add(std::string id, std::string url, int priority = 0, LoadType type = LoadType::Binary);
    void start();
    bool isRunning() const { return _running; }
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void cancel();
    bool remove(std::string_view id);
    void removeAll();
    // Lets a finished item's bytes go once what they held has been made; false when the item is
    // absent or not finished.
    bool release(std::string_view id);
    // Items with this address go back to the queue (failed or loaded alike) and load again.
    void reload(std::string_view url);
    // Items with this address start at once, beyond the connection limit.
    void loadNow(std::string_view url);

    void setMaxConnections(size_t n) { _maxConnections = n == 0 ? 1 : n; }
    size_t maxConnections() const { return _maxConnections; }

    const Item* get(std::string_view id) const;
    bool has(std::string_view id) const { return get(id) != nullptr; }
    std::vector<const Item*> items() const;
    std::vector<const Item*> failedItems() const;
    size_t runningCount() const;
    // True when no item still to load has an address containing "http".
    bool isOnlyLoadingLocalFiles() const;

    // The loaded bytes (none unless finished); `clear` frees them, and later calls give none.
    std::optional<std::vector<uint8_t>> getBinary(std::string_view id, bool clear = false);
    std::optional<std::string> getText(std::string_view id, bool clear = false);
    // Decoded forms; none unless finished, and the decoder's error (XmlError, ImageCodecError,
    // SoundError, naming the address) for bytes that are not what was asked for.
    std::optional<XmlDocument> getXml(std::string_view id, bool clear = false);
    std::optional<Bitmap> getBitmap(std::string_view id, bool clear = false);
    std::shared_ptr<const Sound> getSound(std::string_view id, bool clear = false);

    void poll();

private:
    struct Entry;
    Entry* find(std::string_view id) const;
    void pump();
    void launch(Entry& entry);
    void stopRequest(Entry& entry);
    void onProgress(const std::string& id, uint64_t generation, uint64_t loaded, uint64_t total);
    void onDone(const std::string& id, uint64_t generation, std::vector<uint8_t> body);
    void onFail(const std::string& id, uint64_t generation, const std::string& reason);
    void sendProgress(const Entry& entry);
    void checkComplete();

    LoadTransport& _http;
    FileTransport _files;
    std::vector<std::unique_ptr<Entry>> _entries;
    size_t _maxConnections = DEFAULT_MAX_CONNECTIONS;
    bool _running = false;
    bool _paused = false;
    bool _completeSent = false;
    uint64_t _order = 0;
    uint64_t _downloadIds = 0;
    uint64_t _generation = 0;
    rt::LifeToken _life;
};

}  // namespace rt
