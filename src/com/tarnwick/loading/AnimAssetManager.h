// The animation-library manager: downloads library archives as raw bytes on a download queue,
// keeps the archives waiting to be unpacked, and builds them into libraries one at a time, the
// most recently queued first, a few steps per frame (`advance`). A waiting archive starts decoding
// on the decode pool as soon as it is downloaded; it is still built, and reported, in its turn.
//
// Events (plain, on the manager): LOADING_PROGRESS after each library is built (its id, as
// text, in the event's data), LOADING_COMPLETE
// once the waiting list is empty after an unpacking run, LOADING_ERROR for an archive that fails
// to build (its message in the event's data, as text). A failing archive is reported once and
// leaves the list (its download too, so a later request fetches it again); unpacking goes on with
// the rest, and the run still completes. An archive whose download failed (already reported by
// the queue) is dropped without a second report. Building a library again under an id disposes
// the old one first.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/BatchLoader.h"

namespace rt::anim {
class Library;
class LibraryBuild;
}  // namespace rt::anim
namespace rt {
class DisplayObject;
}

namespace tarnwick::loading {

// One archive waiting to be unpacked: its asset id and its path (or download address).
class AnimAssetLoadingItem {
public:
    AnimAssetLoadingItem(std::string assetId, std::string filePath)
        : _assetId(std::move(assetId)), _filePath(std::move(filePath)) {}
    const std::string& assetId() const { return _assetId; }
    const std::string& filePath() const { return _filePath; }

private:
    std::string _assetId;
    std::string _filePath;
};

class AnimAssetManager : public rt::EventDispatcher {
public:
    static constexpr std::string_view NOT_BUILT_LINE =
        "[ERROR:AssetManager:getAssetFromLibrary] the _library property on this Asset Manager is null";

    // The queue must outlive the manager.
    explicit AnimAssetManager(rt::BatchLoader& queue);
    ~AnimAssetManager() override;

    // Queues the archive for download (as raw bytes, under the id, from `path` when bundled, else
    // prefix + path) and for unpacking. When the queue already holds the id, its item and nothing
    // queued; none for an empty id or path.
    const rt::BatchLoader::Item* addLoadItem(const std::string& id, const std::string& path, bool bundle);
    // An already downloaded archive goes back on the waiting list (once).
    void addToLoadQueue(const std::string& id);
    // Starts unpacking unless a run is going on (new archives join the running one).
    void loadAnimLibraries();
    // Starts the queue and unpacks when it completes.
    void loadItems();
    void clearLoadQueue();
    // Forgets the library; one built here is disposed, one adopted is only let go (its owner keeps
    // drawing it).
    void destroyLibrary(const std::string& id);
    // Holds a library built elsewhere (the program's own copy of an archive) under an id, as if it
    // had been built here, so that the archive is neither downloaded nor built a second time.
    void adoptLibrary(const std::string& id, std::shared_ptr<rt::anim::Library> library);

    // A new object of the symbol; none (with NOT_BUILT_LINE in the debug log) when the library is
    // not built. A symbol the library lacks throws std::out_of_range.
    std::shared_ptr<rt::DisplayObject> getAssetFromLibrary(const std::string& libraryId,
                                                           std::string_view symbol);
    bool hasAnimLibrary(const std::string& id) const { return _libraries.count(id) > 0; }
    std::shared_ptr<const rt::anim::Library> library(const std::string& id) const;
    int numAssetsToProcess() const { return static_cast<int>(_queue.size()); }
    bool isUnpacking() const { return _unpacking; }
    const std::string& currentId() const { return _currentId; }

    void setPathPrefix(std::string prefix) { _pathPrefix = std::move(prefix); }
    const std::string& pathPrefix() const { return _pathPrefix; }
    void setContentScale(double scale) { _contentScale = scale; }

    // Moves the running build on by one step; called every frame.
    void advance();

private:
    void next();
    void finishItem();
    void prepareWaiting();
    std::unique_ptr<rt::anim::LibraryBuild> makeBuild(const std::string& id);

    rt::BatchLoader& _downloads;
    std::string _pathPrefix;
    std::vector<AnimAssetLoadingItem> _queue;
    std::string _currentId;
    std::map<std::string, std::shared_ptr<rt::anim::Library>> _libraries;
    std::set<std::string> _adopted;
    std::unique_ptr<rt::anim::LibraryBuild> _build;
    // Builds of waiting archives, already decoding on the pool, by asset id.
    std::map<std::string, std::unique_ptr<rt::anim::LibraryBuild>> _prepared;
    bool _unpacking = false;
    double _contentScale = 1;
    rt::Subscription _queueComplete;
    rt::Subscription _itemComplete;
};

}  // namespace tarnwick::loading
