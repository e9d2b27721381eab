/*
 * Turns downloaded archives into animation libraries, one build at a time, and hands out objects
 * made from them. addLoadItem or addToLoadQueue puts an id on the waiting list, and
 * loadAnimLibraries, called directly or through loadItems, starts a run. In a run, next picks an
 * archive and advance, called every frame, drives its build until a callback stores the library or
 * reports the failure. _queue, _currentId, _build and _unpacking together hold the state of the
 * run, while _prepared holds builds started ahead of their turn. Event listeners may call back
 * into the manager, so state is settled before an event goes out.
 */
#include "com/tarnwick/loading/AnimAssetManager.h"

#include <algorithm>

#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/utils/DataUtils.h"
#include "runtime/anim/Library.h"
#include "runtime/anim/LibraryBuild.h"
#include "runtime/display/DisplayObject.h"

namespace tarnwick::loading {

using utils::DataUtils;

AnimAssetManager::AnimAssetManager(rt::BatchLoader& queue) : _downloads(queue) {
    // An archive that arrives while others still download starts decoding at once.
    _itemComplete = _downloads.addEventListener(rt::BatchLoader::ITEM_COMPLETE, [this](rt::Event& e) {
        const auto* loaded = dynamic_cast<const rt::LoaderEvent*>(&e);
        // A second build for a prepared id would find its bytes gone, because makeBuild takes them
        // out of the download.
        if (!loaded || loaded->id == _currentId || _prepared.count(loaded->id)) return;
        for (const auto& waiting : _queue)
            if (waiting.assetId() == loaded->id) {
                prepareWaiting();
                return;
            }
    });
}

AnimAssetManager::~AnimAssetManager() {
    if (_build) _build->cancel();
}

const rt::BatchLoader::Item* AnimAssetManager::addLoadItem(const std::string& id, const std::string& path,
                                                           bool bundle) {
    if (id.empty() || path.empty()) return nullptr;
    if (const auto* item = _downloads.get(id)) return item;
    // The waiting entry keeps the bare path while the download gets the prefixed one: with prefix
    // "a/" and path "b.bin", not bundled, "a/b.bin" is fetched.
    _queue.emplace_back(id, path);
    return &_downloads.add(id, bundle ? path : _pathPrefix + path, 0, rt::BatchLoader::LoadType::Binary);
}

void AnimAssetManager::addToLoadQueue(const std::string& id) {
    // Required twice before it was unpacked: one build is enough.
    for (const auto& waiting : _queue)
        if (waiting.assetId() == id) return;
    const auto* item = _downloads.get(id);
    // An id the download queue does not know is listed with an empty path, and next drops it in
    // its turn.
    _queue.emplace_back(id, item ? item->url : std::string());
}

void AnimAssetManager::loadAnimLibraries() {
    if (_unpacking) return;
    _unpacking = true;
    next();
}

void AnimAssetManager::loadItems() {
    // Subscribed before the start, so that an early completion is not missed. The handler cancels
    // itself, so later completions of the queue start no further run.
    _queueComplete = _downloads.addEventListener(rt::BatchLoader::COMPLETE, [this](rt::Event&) {
        _queueComplete.cancel();
        loadAnimLibraries();
    });
    _downloads.start();
}

// Downloads and finished libraries stay, and no LOADING_COMPLETE is sent. During a build's
// callback _build is empty, since advance holds the build; the cleared _unpacking then keeps
// advance from going on to next.
void AnimAssetManager::clearLoadQueue() {
    if (_build) _build->cancel();
    _build.reset();
    _prepared.clear();
    _queue.clear();
    _currentId.clear();
    _unpacking = false;
}

void AnimAssetManager::destroyLibrary(const std::string& id) {
    auto it = _libraries.find(id);
    if (it == _libraries.end()) return;
    if (_adopted.erase(id) == 0) it->second->dispose();
    _libraries.erase(it);
}

void AnimAssetManager::adoptLibrary(const std::string& id, std::shared_ptr<rt::anim::Library> library) {
    if (id.empty() || !library) return;
    destroyLibrary(id);
    _libraries[id] = std::move(library);
    // Marked only after destroyLibrary, which takes away the mark of a library it replaces;
    // without the mark a later destroy would dispose the owner's library.
    _adopted.insert(id);
}

std::shared_ptr<rt::DisplayObject> AnimAssetManager::getAssetFromLibrary(const std::string& libraryId,
                                                                         std::string_view symbol) {
    auto it = _libraries.find(libraryId);
    if (it == _libraries.end()) {
        DataUtils::traceString(NOT_BUILT_LINE);
        return nullptr;
    }
    return it->second->createMovie(symbol);
}

std::shared_ptr<const rt::anim::Library> AnimAssetManager::library(const std::string& id) const {
    auto it = _libraries.find(id);
    return it == _libraries.end() ? nullptr : it->second;
}

void AnimAssetManager::next() {
    while (!_queue.empty()) {
        // Taken from the back: archives queued as a, b, c are built as c, b, a.
        _currentId = _queue.back().assetId();
        const auto* item = _downloads.get(_currentId);
        if (!item || item->status == rt::BatchLoader::Status::Failed) {
            // Reported by the queue already; nothing to build.
            _queue.pop_back();
            _currentId.clear();
            continue;
        }
        if (item->status != rt::BatchLoader::Status::Finished) {
            // Still downloading: the queue's completion starts the next run.
            _unpacking = false;
            return;
        }
        DataUtils::traceString("[AnimAssetManager] Loading library with id: " + _currentId);
        if (auto prepared = _prepared.find(_currentId); prepared != _prepared.end()) {
            _build = std::move(prepared->second);
            _prepared.erase(prepared);
        } else {
            _build = makeBuild(_currentId);
        }
        prepareWaiting();
        return;
    }
    _currentId.clear();
    // Cleared before the event, so a listener that queues more archives can start a new run from
    // inside it.
    _unpacking = false;
    dispatchEventWith(AssetManagerEvent::LOADING_COMPLETE, true);
}

// The archives waiting behind the current one are decoded on the pool meanwhile; they are still
// built, and reported, one at a time in their turn.
void AnimAssetManager::prepareWaiting() {
    for (const auto& waiting : _queue) {
        const std::string& id = waiting.assetId();
        if (id == _currentId || _prepared.count(id)) continue;
        const auto* item = _downloads.get(id);
        if (!item || item->status != rt::BatchLoader::Status::Finished) continue;
        auto build = makeBuild(id);
        build->start();
        _prepared.emplace(id, std::move(build));
    }
}

std::unique_ptr<rt::anim::LibraryBuild> AnimAssetManager::makeBuild(const std::string& id) {
    // The build takes the archive: once the library is made nothing reads it again, and a library
    // built anew after it was destroyed downloads it again.
    auto bytes = _downloads.getBinary(id, true);
    // The content scale is read here, which for a waiting archive can be well before its turn. A
    // download without bytes gives the build an empty archive.
    return std::make_unique<rt::anim::LibraryBuild>(
        bytes ? std::move(*bytes) : std::vector<uint8_t>{}, _contentScale,
        [this, id](std::shared_ptr<rt::anim::Library> library) {
            DataUtils::traceString("[AnimAssetManager] Done Loading library with id: " + id);
            // The library is in place and the item off the list before the event, so a listener
            // can use the new library at once.
            destroyLibrary(id);
            _libraries[id] = std::move(library);
            finishItem();
            dispatchEventWith(AssetManagerEvent::LOADING_PROGRESS, true, id);
        },
        [this, id](const std::string& message) {
            DataUtils::traceString("[AnimAssetManager] Library " + id + " failed to build: " + message);
            finishItem();
            // Removed before the event: while the download is still known, addLoadItem would
            // return the old item and queue nothing.
            _downloads.remove(id);
            dispatchEventWith(AssetManagerEvent::LOADING_ERROR, false, message);
        });
}

void AnimAssetManager::finishItem() {
    // Searched by id because archives queued during the build now stand behind the current one. In
    // a, b, c with b current, it.base() points at c and std::next(it).base() at b, the entry to
    // erase.
    auto it = std::find_if(_queue.rbegin(), _queue.rend(),
                           [this](const AnimAssetLoadingItem& i) { return i.assetId() == _currentId; });
    if (it != _queue.rend()) _queue.erase(std::next(it).base());
    _currentId.clear();
}

void AnimAssetManager::advance() {
    if (!_build) return;
    // The build's callbacks may start the next build; keep the running one alive meanwhile.
    std::unique_ptr<rt::anim::LibraryBuild> running = std::move(_build);
    running->advanceTime(0);
    if (!running->isComplete()) {
        // An unfinished build goes back for the next frame, unless a callback has already put
        // another in its place.
        if (!_build) _build = std::move(running);
        return;
    }
    if (_unpacking && !_build) next();
}

}  // namespace tarnwick::loading
