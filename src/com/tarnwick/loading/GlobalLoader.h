// The one asset loader of the process. It keeps the asset manifest (ids, logical paths, types,
// tag groups), turns registered assets into downloads on one download queue (the asset map gives
// each logical path its versioned path, the path prefix the content server, the local cache a
// copy on the device), and processes what has arrived: compressed textures become textures,
// sounds go to the sound manager, animation-library archives become libraries of symbols.
//
// Events on the loader:
//   PROGRESS and COMPLETE        the queue's own events, passed on (COMPLETE after the automatic
//                                processing pass has started);
//   LoaderErrorEvent             DOWNLOAD_ERROR with the failing file name, ANIM_ERROR with "UI";
//   AssetManagerEvent::LOADING_COMPLETE
//                                once every texture and library job counted by processing passes
//                                has finished; a pass started while jobs of an earlier one still run
//                                adds to them, so the event never comes early.
//
// A "Swf" entry is never loaded: it would be code from the network; `add` refuses it with a
// trace and a DOWNLOAD_ERROR naming its path.
//
// Paths. A non-bundled asset's path (after mapping) must stay relative: an absolute path, one
// with "..", a backslash or a drive prefix is refused with a trace and a DOWNLOAD_ERROR naming it,
// and nothing is downloaded or cached for it. A copy from the cache that is damaged (a document
// or sound that fails to decode, a picture whose file is cut short or changed) is deleted from the
// cache and downloaded from the server again.
//
// Time: everything moves in `poll` (transports, library builds, texture jobs), which the loader
// runs on every frame of the current frame ticker; tests may call it directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/loading/AnimAssetManager.h"
#include "com/tarnwick/loading/AssetManifest.h"
#include "com/tarnwick/loading/ICacheManager.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/net/BatchLoader.h"

namespace pugi {
class xml_document;
}
namespace rt {
class DisplayObject;
class HttpClient;
class HttpTransport;
class MovieClip;
class Sound;
class Texture;
class TextureAtlas;
namespace anim {
class Movie;
}
}  // namespace rt

namespace tarnwick::loading {

class GlobalLoader : public rt::EventDispatcher, public core::Singleton<GlobalLoader> {
public:
    static constexpr std::string_view SINGLETON_ERROR =
        "[GlobalLoader : Error] Can not instantiate singleton GlobalLoader.";
    static constexpr std::string_view NO_ASSET_INFO =
        "[GlobalLoader : Error] Could not find asset info for: ";
    static constexpr std::string_view LINK = "_link_";
    static constexpr std::string_view XML_EXT = "_XML";
    static constexpr std::string_view PROGRESS = rt::BatchLoader::PROGRESS;
    static constexpr std::string_view COMPLETE = rt::BatchLoader::COMPLETE;
    // Where linked symbols are looked up, in order.
    static std::vector<std::string> LINKED_LIBRARIES;

    struct LoadOptions {
        std::optional<std::string> id;  // download id; the asset id when none
        int priority = 0;
    };
    using Callback = std::function<void()>;
    using RequestId = std::uint64_t;
    using Document = std::shared_ptr<const pugi::xml_document>;

    GlobalLoader();
    ~GlobalLoader() override;

    // --- manifest, groups and requests
    void addAssetInfo(const std::string& id, const std::string& path, const std::string& type,
                      const std::optional<std::vector<std::string>>& tags = std::nullopt,
                      bool keepBitmap = false, bool bundle = false);
    bool isAssetInManifest(const std::string& id) const { return _manifest.isAssetInManifest(id); }
    std::vector<AssetManifest::Entry> getAssetsOfType(const std::string& type) const {
        return _manifest.getAssetsOfType(type);
    }
    const AssetManifest& manifest() const { return _manifest; }
    // Queues what the group still needs; true when anything must still load or be processed.
    bool requireAssets(const std::string& tag);
    void releaseAssets(const std::string& tag);
    void releaseGraphicAsset(const std::string& id);
    void releaseSoundAsset(const std::string& id) { (void)id; }
    void releaseAll();
    // Every download that failed goes back to the queue and loads again.
    void reloadFailed();
    // Calls back (with no arguments, once) when the asset has downloaded; at once when it has.
    // The id identifies the request for cancelAssetRequest.
    RequestId makeAssetRequest(const std::string& id, Callback callback,
                               std::optional<LoadOptions> options = {});
    void cancelAssetRequest(const std::string& id, RequestId request);
    bool isAdded(const std::string& id) const { return _queue->has(id); }
    bool isLoaded(const std::string& id) const;
    const rt::BatchLoader::Item* getLoadingItem(const std::string& id) const { return _queue->get(id); }

    // --- download
    // Queues a manifest asset; throws std::invalid_argument NO_ASSET_INFO + id for an unknown id.
    // None when its path is refused.
    const rt::BatchLoader::Item* add(const std::string& id, std::optional<LoadOptions> options = {});
    // The address a logical path resolves to (no cache); "" for a refused path.
    std::string getPath(const std::string& path) const;
    // Prefix + the entry's unmapped path; none for an unknown id.
    std::optional<std::string> getKey(const std::string& id) const;
    // Reads "ASSET_MAP" and purges the cached copies whose versions "ASSET_MAP_OLD" differs in.
    void setupMap();
    void start();
    void stop();
    void pauseLoad() { _queue->pause(); }
    void resumeLoad() { _queue->resume(); }
    void restartLoad(const std::string& id);
    void loadNow(const std::string& id);
    bool isOnlyLoadingLocalFiles() const { return _queue->isOnlyLoadingLocalFiles(); }

    // Finished content by id (none when absent or undecodable); `clear` forgets the item after.
    Document getXml(const std::string& id, bool clear = false);
    std::shared_ptr<const rt::Bitmap> getBitmap(const std::string& id, bool clear = false);
    std::shared_ptr<const rt::Sound> getSound(const std::string& id, bool clear = false);
    std::optional<std::vector<std::uint8_t>> getByteArray(const std::string& id, bool clear = false);
    std::optional<std::string> getText(const std::string& id, bool clear = false);

    // --- processing
    void processAssets();
    void loadingComplete();
    std::shared_ptr<rt::Texture> getTexture(const std::string& id, bool clear = false);
    void getTextureFromATF(const std::string& id, bool clear, Callback ready);
    std::shared_ptr<rt::TextureAtlas> getTextureAtlas(const std::string& id, bool clear = false);
    std::shared_ptr<rt::TextureAtlas> reinitializeTextureAtlas(const std::string& id, bool clear = false);
    std::shared_ptr<rt::MovieClip> getStageMovieClip(const std::string& id, bool clear = false);
    // A new object of the symbol with its "_link_" children replaced; none when the library is not
    // built; a symbol the library lacks throws std::out_of_range.
    std::shared_ptr<rt::DisplayObject> getAnimAsset(const std::string& libraryId, std::string_view symbol);
    // getAnimAsset for a movie symbol; none when the library is not built or the symbol is a texture.
    std::shared_ptr<rt::anim::Movie> getAnimMovie(const std::string& libraryId, std::string_view symbol);
    void searchAndLink(const std::shared_ptr<rt::DisplayObject>& movie);
    // The library held under an id of LINKED_LIBRARIES, or none.
    using LinkedLibraryLookup = std::function<std::shared_ptr<const rt::anim::Library>(const std::string&)>;
    // The one linking step of every symbol built for a screen: each "_link_" child under the object
    // (the object itself when it has a parent) becomes the linked symbol of the first library of
    // LINKED_LIBRARIES that has it, in the child's place; a symbol no library has leaves the child.
    static void linkSymbols(const std::shared_ptr<rt::DisplayObject>& object,
                            const LinkedLibraryLookup& libraryOf);
    bool hasAnimLibrary(const std::string& id) const { return _anim->hasAnimLibrary(id); }
    // A library the program built itself from its own copy of an archive stands for the manifest's
    // entry of that id: requiring its group downloads and builds nothing for it, the screens find it
    // under the id, and releasing it only lets it go.
    void adoptAnimLibrary(const std::string& id, std::shared_ptr<rt::anim::Library> library);
    bool areAnimAssetsPending() const { return _anim->numAssetsToProcess() > 0; }
    const rt::BatchLoader::Item* addAnimAsset(const std::string& id, const std::string& path, bool bundle);
    void loadAnimLibraries();
    AnimAssetManager& animAssetManager() { return *_anim; }
    // Jobs counted by processing passes that have not finished yet.
    int processingCount() const { return _processingCount; }

    // --- debugging
    // Writes the items added to the queue since the last call, with their tags, to the debug log.
    void debugPrintDiff();
    // Writes each loaded item (id, tags, bytes, address) and the total in MB to the debug log and
    // the console.
    void debugPrintLoadedItems();

    // --- settings
    const std::string& pathPrefix() const { return _pathPrefix; }
    void setPathPrefix(std::string prefix);
    void setCache(std::shared_ptr<ICacheManager> cache) { _cache = std::move(cache); }
    // The folder of the files shipped with the application: a bundled asset is read from there by
    // its unmapped path (none set: the path is used as it stands).
    void setBundleFolder(std::filesystem::path folder) { _bundleFolder = std::move(folder); }
    ICacheManager* cache() const { return _cache.get(); }
    bool fullRelease = false;
    bool getSoundsAsData = false;
    bool autoProcessAssets = true;
    bool releaseATFsAfterDecompress = true;
    // The display's content scale, which picks a library's texture group.
    void setContentScale(double scale) { _anim->setContentScale(scale); }

    const rt::BatchLoader& queue() const { return *_queue; }
    // The HTTP client under the queue (tests wait on it) and the transport over it.
    rt::HttpClient& httpClient() { return *_http; }
    rt::LoadTransport& transport();
    // Downloads waiting out the pause before they are sent again.
    size_t waitingResends() const;

    // Moves downloads, library builds and texture jobs on; runs on every frame.
    void poll();

private:
    struct TextureJob {
        std::string id;
        Callback ready;
    };
    bool usesCache() const;
    std::string mappedPath(const AssetInfo& info) const;
    std::string bundleAddress(const std::string& path, const AssetInfo& info) const;
    void refusePath(const std::string& path);
    void onItemComplete(const std::string& id);
    bool redownloadIfCorrupt(const std::string& id);
    void answerRequests(const std::string& id);
    void onQueueComplete(rt::Event& event);
    void jobDone();
    void forgetItem(const std::string& id);
    void releaseEntry(const AssetInfo& info);
    std::optional<rt::Bitmap> decodeEncoded(const std::string& id, const std::vector<uint8_t>& bytes) const;
    bool isCompressedTexture(const AssetInfo& info) const;

    std::unique_ptr<rt::HttpClient> _http;
    std::unique_ptr<rt::HttpTransport> _transport;
    std::unique_ptr<rt::BatchLoader> _queue;
    std::unique_ptr<AnimAssetManager> _anim;
    AssetManifest _manifest;
    std::map<std::string, std::string> _assetMap;
    std::string _pathPrefix;
    std::shared_ptr<ICacheManager> _cache;
    std::filesystem::path _bundleFolder;
    struct Request {
        RequestId id;
        Callback callback;
    };
    std::map<std::string, std::vector<Request>> _requests;
    RequestId _nextRequest = 1;
    // Download id -> versioned path of items loaded from the cache.
    std::map<std::string, std::string> _fromCache;
    std::map<std::string, Document> _documents;
    // Sounds decoded when their cached copy was checked (until they are asked for) or when a
    // processing pass registered them (their downloads' bytes are gone).
    std::map<std::string, std::shared_ptr<const rt::Sound>> _sounds;
    // The encoded pictures of textures made, taken from their downloads and shared with the textures.
    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> _encoded;
    std::map<std::string, std::shared_ptr<rt::Texture>> _textures;
    std::map<std::string, std::shared_ptr<rt::TextureAtlas>> _atlases;
    std::vector<AssetManifest::Entry> _compressedTextures;
    std::vector<TextureJob> _textureJobs;
    std::set<std::string> _printedIds;
    int _processingCount = 0;
    bool _animJobCounted = false;
    rt::SubscriptionBag _subs;
    rt::Subscription _frame;
};

}  // namespace tarnwick::loading
