#include "runtime/net/BatchLoader.h"

#include "runtime/io/FileUrl.h"
#include "runtime/io/ImageCodec.h"

#include <algorithm>
#include <stdexcept>

namespace rt {

struct BatchLoader::Entry {
    Item item;
    uint64_t order = 0;
    uint64_t generation = 0;  // of the running request; 0 when none
    uint64_t handle = 0;
    bool viaFile = false;
    bool urgent = false;
};

BatchLoader::BatchLoader(LoadTransport& http, std::filesystem::path fileBase)
    : _http(http), _files(std::move(fileBase)) {}

BatchLoader::~BatchLoader() {
    _life.end();
    for (auto& entry : _entries) stopRequest(*entry);
}

BatchLoader::Entry* BatchLoader::find(std::string_view id) const {
    for (const auto& entry : _entries)
        if (entry->item.id == id) return entry.get();
    return nullptr;
}

const BatchLoader::Item& BatchLoader::add(std::string id, std::string url, int priority, LoadType type) {
    if (id.empty()) throw std::invalid_argument("[BatchLoader] an item needs an id");
    if (url.empty()) throw std::invalid_argument("[BatchLoader] item \"" + id + "\" has no address");
    if (find(id) != nullptr) throw std::invalid_argument("[BatchLoader] id \"" + id + "\" is already queued");
    auto entry = std::make_unique<Entry>();
    entry->item.id = std::move(id);
    entry->item.url = std::move(url);
    entry->item.priority = priority;
    entry->item.type = type;
    entry->item.downloadId = ++_downloadIds;
    entry->order = _order++;
    entry->viaFile = FileUrl::isFileUrl(entry->item.url);
    _entries.push_back(std::move(entry));
    if (_running) _completeSent = false;
    return _entries.back()->item;
}

void BatchLoader::start() {
    _running = true;
    _completeSent = false;
}

void BatchLoader::pause() {
    _paused = true;
    for (auto& entry : _entries)
        if (entry->item.status == Status::Running) {
            stopRequest(*entry);
            entry->item.status = Status::NotStarted;
        }
}

void BatchLoader::resume() {
    _paused = false;
}

void BatchLoader::cancel() {
    pause();
    _paused = false;
    _running = false;
}

void BatchLoader::stopRequest(Entry& entry) {
    if (entry.generation == 0) return;
    (entry.viaFile ? static_cast<LoadTransport&>(_files) : _http).cancel(entry.handle);
    entry.generation = 0;
    entry.handle = 0;
}

bool BatchLoader::remove(std::string_view id) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e->item.id == id; });
    if (it == _entries.end()) return false;
    stopRequest(**it);
    _entries.erase(it);
    return true;
}

void BatchLoader::removeAll() {
    for (auto& entry : _entries) stopRequest(*entry);
    _entries.clear();
}

bool BatchLoader::release(std::string_view id) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->item.status != Status::Finished) return false;
    std::vector<uint8_t>().swap(entry->item.bytes);  // its memory too, not just its size
    entry->item.released = true;
    return true;
}

void BatchLoader::reload(std::string_view url) {
    for (auto& entry : _entries) {
        if (entry->item.url != url) continue;
        stopRequest(*entry);
        entry->item.status = Status::NotStarted;
        entry->item.bytes.clear();
        entry->item.bytes.shrink_to_fit();
        entry->item.released = false;
        entry->item.bytesLoaded = 0;
        entry->item.error.clear();
        if (_running) _completeSent = false;
    }
}

void BatchLoader::loadNow(std::string_view url) {
    for (auto& entry : _entries) {
        if (entry->item.url != url) continue;
        if (entry->item.status == Status::Running || entry->item.status == Status::Finished) continue;
        entry->item.status = Status::NotStarted;
        entry->item.error.clear();
        entry->urgent = true;
        launch(*entry);
    }
    _completeSent = false;
}

const BatchLoader::Item* BatchLoader::get(std::string_view id) const {
    Entry* entry = find(id);
    return entry != nullptr ? &entry->item : nullptr;
}

std::vector<const BatchLoader::Item*> BatchLoader::items() const {
    std::vector<const Item*> out;
    for (const auto& entry : _entries) out.push_back(&entry->item);
    return out;
}

std::vector<const BatchLoader::Item*> BatchLoader::failedItems() const {
    std::vector<const Item*> out;
    for (const auto& entry : _entries)
        if (entry->item.status == Status::Failed) out.push_back(&entry->item);
    return out;
}

size_t BatchLoader::runningCount() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const auto& e) {
        return e->item.status == Status::Running && !e->urgent;
    }));
}

bool BatchLoader::isOnlyLoadingLocalFiles() const {
    for (const auto& entry : _entries) {
        auto status = entry->item.status;
        if ((status == Status::NotStarted || status == Status::Running) &&
            entry->item.url.find("http") != std::string::npos)
            return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> BatchLoader::getBinary(std::string_view id, bool clear) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->item.status != Status::Finished || entry->item.released)
        return std::nullopt;
    if (!clear) return entry->item.bytes;
    std::vector<uint8_t> out = std::move(entry->item.bytes);
    entry->item.bytes = {};
    entry->item.released = true;
    return out;
}

std::optional<std::string> BatchLoader::getText(std::string_view id, bool clear) {
    auto bytes = getBinary(id, clear);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<XmlDocument> BatchLoader::getXml(std::string_view id, bool clear) {
    Entry* entry = find(id);
    if (entry == nullptr) return std::nullopt;
    std::string url = entry->item.url;
    auto text = getText(id, clear);
    if (!text) return std::nullopt;
    return XmlDocument::parse(*text, url);
}

std::optional<Bitmap> BatchLoader::getBitmap(std::string_view id, bool clear) {
    Entry* entry = find(id);
    if (entry == nullptr) return std::nullopt;
    std::string url = entry->item.url;
    auto bytes = getBinary(id, clear);
    if (!bytes) return std::nullopt;
    try {
        return ImageCodec::decode(*bytes);
    } catch (const ImageCodecError& e) {
        throw ImageCodecError(std::string(e.what()) + ": " + url);
    }
}

std::shared_ptr<const Sound> BatchLoader::getSound(std::string_view id, bool clear) {
    Entry* entry = find(id);
    if (entry == nullptr) return nullptr;
    std::string url = entry->item.url;
    auto bytes = getBinary(id, clear);
    if (!bytes) return nullptr;
    return Sound::fromBytes(*bytes, url);
}

void BatchLoader::launch(Entry& entry) {
    const uint64_t generation = ++_generation;
    entry.generation = generation;
    entry.item.released = false;
    entry.item.status = Status::Running;
    entry.item.bytesLoaded = 0;
    entry.item.bytesTotal = 0;
    const std::string id = entry.item.id;
    auto alive = _life.weak();
    LoadTransport::Callbacks callbacks;
    callbacks.progress = [this, alive, id, generation](uint64_t loaded, uint64_t total) {
        if (alive) onProgress(id, generation, loaded, total);
    };
    callbacks.done = [this, alive, id, generation](std::vector<uint8_t> body) {
        if (alive) onDone(id, generation, std::move(body));
    };
    callbacks.fail = [this, alive, id, generation](const std::string& reason) {
        if (alive) onFail(id, generation, reason);
    };
    LoadTransport& transport = entry.viaFile ? static_cast<LoadTransport&>(_files) : _http;
    entry.handle = transport.start(entry.item.url, std::move(callbacks));
}

void BatchLoader::pump() {
    if (!_running || _paused) return;
    while (runningCount() < _maxConnections) {
        Entry* next = nullptr;
        for (auto& entry : _entries) {
            if (entry->item.status != Status::NotStarted) continue;
            if (next == nullptr || entry->item.priority > next->item.priority ||
                (entry->item.priority == next->item.priority && entry->order < next->order))
                next = entry.get();
        }
        if (next == nullptr) break;
        next->urgent = false;
        launch(*next);
    }
}

void BatchLoader::poll() {
    pump();
    auto alive = _life.weak();
    _files.poll();
    if (!alive) return;
    _http.poll();
    if (!alive) return;
    pump();
    checkComplete();
}

void BatchLoader::sendProgress(const Entry& entry) {
    LoaderEvent event(std::string(PROGRESS), entry.item.id, entry.item.url);
    for (const auto& e : _entries) {
        event.bytesLoaded += e->item.bytesLoaded;
        event.bytesTotal += std::max(e->item.bytesTotal, e->item.bytesLoaded);
        if (e->item.status == Status::Finished || e->item.status == Status::Failed) ++event.itemsDone;
    }
    event.itemsTotal = _entries.size();
    event.ratio = event.itemsTotal == 0 ? 1.0 : static_cast<double>(event.itemsDone) / event.itemsTotal;
    dispatchEvent(event);
}

void BatchLoader::onProgress(const std::string& id, uint64_t generation, uint64_t loaded, uint64_t total) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->generation != generation) return;
    entry->item.bytesLoaded = loaded;
    entry->item.bytesTotal = total;
    LoaderEvent event(std::string(ITEM_PROGRESS), id, entry->item.url);
    event.bytesLoaded = loaded;
    event.bytesTotal = total;
    auto alive = _life.weak();
    dispatchEvent(event);
    if (!alive) return;
    if (Entry* still = find(id); still != nullptr) sendProgress(*still);
}

void BatchLoader::onDone(const std::string& id, uint64_t generation, std::vector<uint8_t> body) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->generation != generation) return;
    entry->generation = 0;
    entry->handle = 0;
    entry->urgent = false;
    entry->item.status = Status::Finished;
    entry->item.bytesLoaded = body.size();
    entry->item.bytesTotal = body.size();
    entry->item.bytes = std::move(body);
    LoaderEvent event(std::string(ITEM_COMPLETE), id, entry->item.url);
    event.bytesLoaded = event.bytesTotal = entry->item.bytes.size();
    auto alive = _life.weak();
    dispatchEvent(event);
    if (!alive) return;
    if (Entry* still = find(id); still != nullptr) sendProgress(*still);
}

void BatchLoader::onFail(const std::string& id, uint64_t generation, const std::string& reason) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->generation != generation) return;
    entry->generation = 0;
    entry->handle = 0;
    entry->urgent = false;
    entry->item.status = Status::Failed;
    entry->item.bytes.clear();
    entry->item.error = "[BatchLoader] " + reason + ": " + entry->item.url;
    LoaderEvent event(std::string(ITEM_ERROR), id, entry->item.url);
    event.message = entry->item.error;
    auto alive = _life.weak();
    dispatchEvent(event);
    if (!alive) return;
    if (Entry* still = find(id); still != nullptr) sendProgress(*still);
}

void BatchLoader::checkComplete() {
    if (!_running || _paused || _completeSent) return;
    for (const auto& entry : _entries)
        if (entry->item.status == Status::NotStarted || entry->item.status == Status::Running) return;
    _completeSent = true;
    LoaderEvent event(std::string(COMPLETE), "", "");
    event.itemsTotal = event.itemsDone = _entries.size();
    event.ratio = 1.0;
    dispatchEvent(event);
}

}  // namespace rt
