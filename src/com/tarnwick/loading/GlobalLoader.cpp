/*
 * Downloads the assets registered in a manifest and turns them into textures, atlases, sounds, XML
 * documents and animation libraries, all looked up by id. requireAssets and makeAssetRequest queue
 * entries through add, start sets the queue going, and poll drives it once per frame. A finished
 * item passes onItemComplete, which checks a cached copy or stores a fresh one and then answers
 * waiting requests. When the queue completes, processAssets turns downloads into jobs counted in
 * _processingCount, and the last job to end dispatches LOADING_COMPLETE. setupMap must run before
 * the entries it versions are added, because add fixes each address at once.
 */
#include "com/tarnwick/loading/GlobalLoader.h"

#include "runtime/io/FileUrl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/AssetTypes.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/loading/LoaderErrorEvent.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/DataUtils.h"
#include "runtime/anim/CompressedTexture.h"
#include "runtime/anim/Library.h"
#include "runtime/anim/Movie.h"
#include "runtime/audio/Sound.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Texture.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/display/TextureUploads.h"
#include "runtime/io/CacheFolder.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/io/XmlDocument.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/HttpTransport.h"

namespace tarnwick::loading {

using utils::DataUtils;
using LoadType = rt::BatchLoader::LoadType;
using Status = rt::BatchLoader::Status;

// Searched in this order by linkSymbols; the first library that can create the wanted symbol wins,
// so the order matters when two libraries hold the same name.
std::vector<std::string> GlobalLoader::LINKED_LIBRARIES = {"LINKED_LIBRARY"};

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

// "img/ui/a.png" gives "a.png"; text without a slash comes back whole, and text ending in a slash
// gives an empty string.
std::string afterLastSlash(const std::string& s) {
    auto slash = s.find_last_of('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

// Parsing runs with exceptions off, so malformed or empty text yields a discarded value that fails
// the object test and gives an empty map. Entries whose value is not a string are dropped:
// {"a.png": "a_7.png", "n": 3} gives one entry.
std::map<std::string, std::string> parseMap(const std::string& text) {
    std::map<std::string, std::string> map;
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        DataUtils::traceString("[GlobalLoader : Error] The asset map is not a JSON object");
        return map;
    }
    for (auto& [key, value] : json.items())
        if (value.is_string()) map[key] = value.get<std::string>();
    return map;
}

}  // namespace

GlobalLoader::GlobalLoader()
    : core::Singleton<GlobalLoader>(std::string(SINGLETON_ERROR)),
      _http(std::make_unique<rt::HttpClient>()),
      // The pauses between re-sends of a download run on the frame clock (a manual one in tests).
      _transport(std::make_unique<rt::HttpTransport>(
          *_http, 30000, rt::HttpTransport::DEFAULT_MAX_BYTES,
          rt::HttpTransport::Resends{
              3, 500, [] { return static_cast<int64_t>(core::FrameTicker::current().nowMs()); }})),
      _queue(std::make_unique<rt::BatchLoader>(*_transport)),
      _anim(std::make_unique<AnimAssetManager>(*_queue)) {
    // The queue reports items by download id, which differs from the manifest id when LoadOptions
    // named another one.
    _subs += _queue->addEventListener(rt::BatchLoader::ITEM_COMPLETE, [this](rt::Event& e) {
        onItemComplete(static_cast<rt::LoaderEvent&>(e).id);
    });
    _subs += _queue->addEventListener(rt::BatchLoader::ITEM_ERROR, [this](rt::Event& e) {
        auto& event = static_cast<rt::LoaderEvent&>(e);
        DataUtils::traceString("[GlobalLoader : Error] " + event.message);
        LoaderErrorEvent error(LoaderErrorEvent::DOWNLOAD_ERROR, afterLastSlash(event.message));
        dispatchEvent(error);
    });
    // The queue's event is cloned before it is dispatched from here, so the object that the queue
    // is still handing to its listeners is not the one sent on.
    _subs += _queue->addEventListener(rt::BatchLoader::PROGRESS, [this](rt::Event& e) {
        auto copy = e.clone();
        dispatchEvent(*copy);
    });
    _subs +=
        _queue->addEventListener(rt::BatchLoader::COMPLETE, [this](rt::Event& e) { onQueueComplete(e); });
    // Only a build that processAssets counted may lower the count. The flag is cleared before
    // jobDone, so a second completion of the same build, or one arriving after stop, changes
    // nothing.
    _subs += _anim->addEventListener(AssetManagerEvent::LOADING_COMPLETE, [this](rt::Event&) {
        if (!_animJobCounted) return;
        _animJobCounted = false;
        jobDone();
    });
    // The toolkit makes its own parts from the built libraries.
    _subs += _anim->addEventListener(AssetManagerEvent::LOADING_PROGRESS, [this](rt::Event& e) {
        // The pointer form of any_cast gives null for a payload that is not a string, so progress
        // events without a library id are passed over instead of throwing.
        if (const auto* id = std::any_cast<std::string>(&e.data()))
            ui::UiLibraries::setLibrary(*id, _anim->library(*id));
    });
    _subs += _anim->addEventListener(AssetManagerEvent::LOADING_ERROR, [this](rt::Event&) {
        LoaderErrorEvent error(LoaderErrorEvent::ANIM_ERROR, "UI");
        dispatchEvent(error);
    });
    // The provider captures nothing and looks the loader up on each call, so a document asked for
    // while no loader exists is simply null.
    LoadedXml::setProvider([](const std::string& id) -> LoadedXml::Document {
        if (!GlobalLoader::exists()) return nullptr;
        return GlobalLoader::instance().getXml(id);
    });
    _frame = core::FrameTicker::current().onFrame([this] { poll(); });
}

// Teardown runs from the users to the used: the provider, the frame callback and the subscriptions
// go first, so nothing calls into a half-destroyed loader. The library manager was built on a
// reference to the queue and must be gone before it.
GlobalLoader::~GlobalLoader() {
    LoadedXml::setProvider(nullptr);
    _frame.cancel();
    _subs.clear();
    _anim.reset();
    _queue.reset();
}

// ---------------------------------------------------------------- manifest, groups, requests

void GlobalLoader::addAssetInfo(const std::string& id, const std::string& path, const std::string& type,
                                const std::optional<std::vector<std::string>>& tags, bool keepBitmap,
                                bool bundle) {
    _manifest.addAssetInfo(id, path, type, tags, keepBitmap, bundle);
}

// Either the type or the path decides, and the path is compared in lower case, so an IMAGE entry
// at "ui/Map.ATF" also counts as compressed.
bool GlobalLoader::isCompressedTexture(const AssetInfo& info) const {
    return info.type() == AssetTypes::ATF || contains(lower(info.path()), ".atf");
}

// Queues whatever the tag's entries still need and returns true when there is something to wait
// for. It does not start the queue; the caller does that with start. An unknown id cannot occur
// here, since the entries come from the manifest itself. A finished plain asset, such as a JSON
// file, adds nothing and leaves the result as it was.
bool GlobalLoader::requireAssets(const std::string& tag) {
    bool pending = false;
    // A copy: adding may not change the group, but callbacks of the queue could register more.
    auto entries = _manifest.tagged(tag);
    for (const auto& entry : entries) {
        // A library built already needs nothing more.
        if (entry->type() == AssetTypes::ANIM && _anim->hasAnimLibrary(entry->id())) continue;
        const auto* item = _queue->get(entry->id());
        if (item && item->status == Status::Finished) {
            if (entry->type() == AssetTypes::ANIM) {
                // The archive went to the build that made the library: it downloads again.
                if (item->released) _queue->reload(item->url);
                _anim->addToLoadQueue(entry->id());
                pending = true;
            } else if (isCompressedTexture(*entry)) {
                // The texture job takes the bytes out of the download, so an item that was
                // released and has no texture left must be fetched again before a new job can
                // decode it. With the texture still present no reload is needed.
                if (!_textures.count(entry->id()) && item->released) _queue->reload(item->url);
                _compressedTextures.push_back(entry);
                pending = true;
            }
        } else {
            add(entry->id());
            pending = true;
        }
    }
    return pending;
}

// The library is shared by the library manager and the UI toolkit, hence the copy for the first
// and the move for the second. A null library is ignored and does not clear an earlier one.
void GlobalLoader::adoptAnimLibrary(const std::string& id, std::shared_ptr<rt::anim::Library> library) {
    if (!library) return;
    _anim->adoptLibrary(id, library);
    ui::UiLibraries::setLibrary(id, std::move(library));
}

// Graphic assets are recognised by type, sounds by the extension in their path. Anything else,
// such as XML or JSON, is dropped only under fullRelease; otherwise its download stays available.
void GlobalLoader::releaseEntry(const AssetInfo& info) {
    const std::string& type = info.type();
    if (type == AssetTypes::ATF || type == AssetTypes::ANIM || type == AssetTypes::IMAGE) {
        releaseGraphicAsset(info.id());
    } else if (contains(info.path(), ".mp3") || contains(info.path(), ".wav")) {
        releaseSoundAsset(info.id());
    } else if (fullRelease && _queue->has(info.id())) {
        forgetItem(info.id());
    }
}

void GlobalLoader::releaseAssets(const std::string& tag) {
    auto entries = _manifest.tagged(tag);
    for (const auto& entry : entries) releaseEntry(*entry);
}

// A texture is looked for first, and a library is destroyed only if no texture has this id. The
// atlas entry goes in both cases, since it was built on the texture. The download itself stays
// unless fullRelease is set, so the asset can be made again without the network.
void GlobalLoader::releaseGraphicAsset(const std::string& id) {
    auto texture = _textures.find(id);
    if (texture != _textures.end()) {
        // A null entry is a texture claimed by a job that has not run. Erasing it makes poll find
        // no entry and build nothing, while the job's callback still runs and lowers the count.
        if (texture->second) texture->second->dispose();
        _textures.erase(texture);
    } else if (_anim->hasAnimLibrary(id)) {
        _anim->destroyLibrary(id);
        ui::UiLibraries::setLibrary(id, nullptr);
    }
    _atlases.erase(id);
    if (fullRelease && _queue->has(id)) forgetItem(id);
}

void GlobalLoader::releaseAll() {
    // The entries must be released before the manifest is cleared, since it is the only list of
    // them. The loop over _textures below then disposes of those whose id no entry released.
    for (const auto& entry : _manifest.entries()) releaseEntry(*entry);
    _manifest.clear();
    // Callbacks that are still waiting are dropped here without being called.
    _requests.clear();
    for (auto& [id, texture] : _textures)
        if (texture) texture->dispose();
    _textures.clear();
    _atlases.clear();
    _compressedTextures.clear();
    _assetMap.clear();
}

GlobalLoader::RequestId GlobalLoader::makeAssetRequest(const std::string& id, Callback callback,
                                                       std::optional<LoadOptions> options) {
    // Returns a number with which the request can be cancelled. For an asset already loaded the
    // callback runs inside this call, before the caller has that number. Otherwise it waits for
    // the item to complete; a failed download does not call it.
    RequestId request = _nextRequest++;
    if (isLoaded(id)) {
        if (callback) callback();
        return request;
    }
    // Requests are filed under the download id because onItemComplete answers by that id. If
    // options name "b" for the entry "a", the callback waits under "b", and cancelAssetRequest
    // must be given "b" too.
    std::string downloadId = options && options->id ? *options->id : id;
    _requests[downloadId].push_back({request, std::move(callback)});
    // Later requests for a download already in the queue join its list and do not add it again.
    if (!_queue->has(downloadId)) add(id, options);
    start();
    return request;
}

void GlobalLoader::cancelAssetRequest(const std::string& id, RequestId request) {
    auto it = _requests.find(id);
    if (it == _requests.end()) return;
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [&](const Request& r) { return r.id == request; });
    if (found != list.end()) list.erase(found);
    // An empty list is removed, so _requests holds only ids for which a callback is waiting.
    // Cancelling an unknown or already answered request does nothing.
    if (list.empty()) _requests.erase(it);
}

bool GlobalLoader::isLoaded(const std::string& id) const {
    const auto* item = _queue->get(id);
    return item && item->status == Status::Finished;
}

// The list is moved out and its entry erased before any callback runs. A callback may therefore
// make or cancel requests, even for the same id, without disturbing this loop, and each callback
// runs at most once.
void GlobalLoader::answerRequests(const std::string& id) {
    auto it = _requests.find(id);
    if (it == _requests.end()) return;
    std::vector<Request> list = std::move(it->second);
    _requests.erase(it);
    for (auto& request : list)
        if (request.callback) request.callback();
}

// ---------------------------------------------------------------- download

bool GlobalLoader::usesCache() const {
    return _cache && conf::PellSettings::cache;
}

// Bundled files ship under their plain names and are never mapped. For others the asset map
// decides: with "a.png" mapped to "a_7.png" the result is "a_7.png", and a path the map lacks is
// used as it is.
std::string GlobalLoader::mappedPath(const AssetInfo& info) const {
    if (info.bundle()) return info.path();
    auto it = _assetMap.find(info.path());
    return it == _assetMap.end() ? info.path() : it->second;
}

// Becomes a file URL only for a bundled entry, with a bundle folder set and a path that passes the
// relative-path check; in the other cases the path is returned unchanged.
std::string GlobalLoader::bundleAddress(const std::string& path, const AssetInfo& info) const {
    if (!info.bundle() || _bundleFolder.empty() || !rt::CacheFolder::isSafeRelativePath(path)) return path;
    return rt::FileUrl::fromPath(_bundleFolder / path);
}

void GlobalLoader::refusePath(const std::string& path) {
    DataUtils::traceString("[GlobalLoader : Error] Refused a path outside the content folder: " + path);
    LoaderErrorEvent error(LoaderErrorEvent::DOWNLOAD_ERROR, path);
    dispatchEvent(error);
}

// Puts one manifest entry in the queue. It throws for an unknown id, and returns null after
// dispatching an error when the entry is refused, so callers must allow for both. Animation
// entries go to the library manager and ignore the options. The refusals come first, so a refused
// entry reaches neither the cache nor the queue.
const rt::BatchLoader::Item* GlobalLoader::add(const std::string& id, std::optional<LoadOptions> options) {
    auto info = _manifest.find(id);
    if (!info) throw std::invalid_argument(std::string(NO_ASSET_INFO) + id);
    std::string path = mappedPath(*info);
    if (!info->bundle() && !rt::CacheFolder::isSafeRelativePath(path)) {
        refusePath(path);
        return nullptr;
    }
    if (info->type() == AssetTypes::SWF) {
        // A movie of that kind is downloaded code; nothing of it is loaded, let alone run.
        DataUtils::traceString("[GlobalLoader : Error] Refused an executable movie: " + id);
        LoaderErrorEvent error(LoaderErrorEvent::DOWNLOAD_ERROR, path);
        dispatchEvent(error);
        return nullptr;
    }
    if (info->type() == AssetTypes::ANIM)
        return addAnimAsset(info->id(), bundleAddress(path, *info), info->bundle());

    LoadOptions props = options.value_or(LoadOptions{});
    std::string downloadId = props.id.value_or(id);
    // Adding the same download id twice returns the first item; the new options, including the
    // priority, then have no effect.
    if (const auto* existing = _queue->get(downloadId)) return existing;

    std::string address = info->bundle() ? bundleAddress(info->path(), *info) : _pathPrefix + path;
    if (!info->bundle() && usesCache()) {
        if (auto local = _cache->checkForLocal(path)) {
            address = *local;
            // Remembers the versioned path for this id. onItemComplete uses the mark to check the
            // copy for damage and to avoid writing it back to the cache it came from.
            _fromCache[downloadId] = path;
        }
    }
    const std::string& type = info->type();
    // Tested before the types, so a compressed texture is fetched as raw bytes even when its entry
    // says IMAGE. Sounds are fetched the same way under getSoundsAsData, and processAssets decodes
    // them.
    bool compressed = isCompressedTexture(*info);
    LoadType loadType = LoadType::Binary;
    if (compressed || (getSoundsAsData && type == AssetTypes::SOUND))
        loadType = LoadType::Binary;
    else if (type == AssetTypes::XML)
        loadType = LoadType::Xml;
    else if (type == AssetTypes::JSON)
        loadType = LoadType::Text;
    else if (type == AssetTypes::IMAGE)
        loadType = LoadType::Image;
    else if (type == AssetTypes::SOUND)
        loadType = LoadType::Sound;
    else if (type == AssetTypes::SWF)
        loadType = LoadType::Movie;
    // Noted now, because processAssets starts texture jobs from this list and not from the queue's
    // items.
    if (compressed) _compressedTextures.push_back(info);
    return &_queue->add(downloadId, address, props.priority, loadType);
}

// Gives the address a content path would load from, or an empty string when the mapped path is
// refused. With the prefix "assets/" and "a.png" mapped to "a_7.png" the result is
// "assets/a_7.png"; a bundled path comes back without prefix or mapping.
std::string GlobalLoader::getPath(const std::string& path) const {
    auto info = _manifest.findByPath(path);
    if (info && info->bundle()) return path;
    auto it = _assetMap.find(path);
    std::string mapped = it == _assetMap.end() ? path : it->second;
    if (!rt::CacheFolder::isSafeRelativePath(mapped)) {
        DataUtils::traceString("[GlobalLoader : Error] Refused a path outside the content folder: " + mapped);
        return "";
    }
    return _pathPrefix + mapped;
}

std::optional<std::string> GlobalLoader::getKey(const std::string& id) const {
    auto info = _manifest.find(id);
    if (!info) return std::nullopt;
    return _pathPrefix + info->path();
}

// Takes the downloaded map into use and deletes cached files that the previous map named but the
// new one does not. If "a.png" was "a_1.png" and is now "a_2.png", or is gone, "a_1.png" is
// deleted; an unchanged pair is kept. Without an ASSET_MAP item the current map stays.
void GlobalLoader::setupMap() {
    if (!_queue->has("ASSET_MAP")) return;
    _assetMap = parseMap(_queue->getText("ASSET_MAP").value_or(""));
    if (!_queue->has("ASSET_MAP_OLD")) return;
    auto old = parseMap(_queue->getText("ASSET_MAP_OLD").value_or(""));
    for (const auto& [path, versioned] : old) {
        auto now = _assetMap.find(path);
        if (now != _assetMap.end() && now->second == versioned) continue;
        // The name comes from a loaded file and is about to choose a file to delete, so it must
        // pass the same path check as a download. A refused name is skipped and the others are
        // still handled.
        if (!rt::CacheFolder::isSafeRelativePath(versioned)) {
            DataUtils::traceString("[GlobalLoader : Error] Refused a path outside the content folder: " +
                                   versioned);
            continue;
        }
        if (_cache) _cache->deleteLocal(versioned);
    }
}

void GlobalLoader::start() {
    // A queue that has finished everything starts again too, so that a group needing only
    // processing still gets its completion (on the next frame).
    bool loading = false;
    for (const auto* item : _queue->items())
        if (item->status == Status::NotStarted || item->status == Status::Running) loading = true;
    // A queue that `stop` paused goes on.
    if (_queue->isPaused()) _queue->resume();
    // A running queue with items left is not started a second time; newly added items are simply
    // part of its work.
    if (!_queue->isRunning() || !loading) _queue->start();
}

void GlobalLoader::stop() {
    _queue->pause();
    _anim->clearLoadQueue();
    // The cleared library queue is no longer a job to wait for, so its share of the count is taken
    // back; otherwise LOADING_COMPLETE would wait for it. Texture jobs keep their share, as poll
    // still runs them.
    if (_animJobCounted) {
        _animJobCounted = false;
        --_processingCount;
    }
}

void GlobalLoader::restartLoad(const std::string& id) {
    if (auto key = getKey(id)) _queue->reload(*key);
}

void GlobalLoader::loadNow(const std::string& id) {
    auto key = getKey(id);
    if (!key) {
        DataUtils::traceString("Error in GlobalLoader.loadNow: key is null for: " + id);
        return;
    }
    _queue->loadNow(*key);
}

// Drops the download and everything held beside it for this id, so that no store keeps content of
// an item the queue no longer knows. Textures and atlases stay; releaseGraphicAsset removes those.
// Pass an id that does not live inside the queue's item, since the item is removed first.
void GlobalLoader::forgetItem(const std::string& id) {
    _queue->remove(id);
    _documents.erase(id);
    _sounds.erase(id);
    _encoded.erase(id);
    _fromCache.erase(id);
}

void GlobalLoader::onItemComplete(const std::string& id) {
    auto info = _manifest.find(id);
    // Library archives are the library manager's; they skip the cache and the requests.
    if (info && info->type() == AssetTypes::ANIM) return;
    // A damaged copy ends the handling here: the requests stay filed and are answered when the
    // server's copy completes under the same id.
    if (redownloadIfCorrupt(id)) return;
    // Only files that came from the server are stored, under the mapped path, so a new version
    // gets a new cache name. Downloads under an id the manifest lacks are not cached.
    if (info && !info->bundle() && usesCache() && !_fromCache.count(id)) {
        std::string path = mappedPath(*info);
        if (info->type() == AssetTypes::JSON) {
            // Only under a versioned path: the asset map itself, which the map does not version,
            // must come from the server at every start, or new content would never be seen.
            auto text = _queue->getText(id);
            if (text && path != info->path()) _cache->cacheLocal(*text, path);
        } else if (auto bytes = _queue->getBinary(id)) {
            _cache->cacheLocal(std::move(*bytes), path);
        }
    }
    answerRequests(id);
}

// A copy from the cache is read at once (a picture is only checked for damage: decoded now, its
// pixels would wait for their texture); when it is damaged it is deleted and the asset is queued
// again from the server under the same id.
bool GlobalLoader::redownloadIfCorrupt(const std::string& id) {
    auto cached = _fromCache.find(id);
    if (cached == _fromCache.end()) return false;
    auto info = _manifest.find(id);
    if (!info) return false;
    // Copied, because forgetItem below erases the map entry that holds this string while it is
    // still needed for the new address.
    std::string versioned = cached->second;
    std::string failure;
    try {
        auto bytes = _queue->getBinary(id).value_or(std::vector<uint8_t>{});
        if (isCompressedTexture(*info)) {
            if (!rt::anim::CompressedTexture::looksLike(bytes)) failure = "not a compressed texture";
        } else if (info->type() == AssetTypes::XML) {
            auto doc = std::make_shared<rt::XmlDocument>(rt::XmlDocument::parse(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), versioned));
            // The document pointer shares ownership of the whole parsed XmlDocument while pointing
            // at its inner document. It is kept so that getXml need not parse the text again.
            _documents[id] = Document(doc, &doc->document());
        } else if (info->type() == AssetTypes::IMAGE) {
            rt::ImageCodec::check(bytes);
        } else if (info->type() == AssetTypes::SOUND) {
            _sounds[id] = rt::Sound::fromBytes(bytes, versioned);
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty()) return false;
    DataUtils::traceString("[GlobalLoader : Warning] The cached copy of " + versioned +
                           " could not be read and is downloaded again: " + failure);
    _cache->deleteLocal(versioned);
    const auto* item = _queue->get(id);
    // Priority and type are read before forgetItem removes the item, so that the second download
    // runs as the first would have. Forgetting also clears the cache mark, so the server's copy is
    // not checked as a cached one and can be stored afresh.
    int priority = item ? item->priority : 0;
    LoadType type = item ? item->type : LoadType::Binary;
    forgetItem(id);
    _queue->add(id, _pathPrefix + versioned, priority, type);
    _queue->start();
    return true;
}

void GlobalLoader::onQueueComplete(rt::Event& event) {
    // Processing comes before the event is passed on, but texture jobs only run in later frames:
    // the queue's COMPLETE means that downloads have ended, while LOADING_COMPLETE reports the
    // processing.
    if (autoProcessAssets) processAssets();
    auto copy = event.clone();
    dispatchEvent(*copy);
}

// ---------------------------------------------------------------- content

GlobalLoader::Document GlobalLoader::getXml(const std::string& id, bool clear) {
    // Parses on first use and keeps the result, so later calls return the same document. A parse
    // error is logged and gives null, and is tried again on the next call. With clear the stored
    // copy goes, while the returned pointer keeps the document alive.
    Document doc;
    if (auto it = _documents.find(id); it != _documents.end()) {
        doc = it->second;
    } else if (isLoaded(id)) {
        try {
            auto text = _queue->getText(id).value_or("");
            auto parsed = std::make_shared<rt::XmlDocument>(rt::XmlDocument::parse(text, id));
            doc = Document(parsed, &parsed->document());
            _documents[id] = doc;
        } catch (const std::exception& e) {
            DataUtils::traceString(std::string("[GlobalLoader : Error] ") + e.what());
        }
    }
    if (clear) forgetItem(id);
    return doc;
}

std::shared_ptr<const rt::Bitmap> GlobalLoader::getBitmap(const std::string& id, bool clear) {
    std::shared_ptr<const rt::Bitmap> bitmap;
    // Once getTexture has taken the file's bytes out of the queue they live only in _encoded, so
    // this store is asked first. Each call decodes anew and returns its own bitmap; a picture that
    // cannot be decoded is logged and gives null.
    if (auto encoded = _encoded.find(id); encoded != _encoded.end()) {
        if (auto decoded = decodeEncoded(id, *encoded->second))
            bitmap = std::make_shared<const rt::Bitmap>(std::move(*decoded));
    } else if (isLoaded(id)) {
        try {
            if (auto decoded = _queue->getBitmap(id))
                bitmap = std::make_shared<const rt::Bitmap>(std::move(*decoded));
        } catch (const std::exception& e) {
            DataUtils::traceString(std::string("[GlobalLoader : Error] ") + e.what());
        }
    }
    if (clear) forgetItem(id);
    return bitmap;
}

std::optional<rt::Bitmap> GlobalLoader::decodeEncoded(const std::string& id,
                                                      const std::vector<uint8_t>& bytes) const {
    try {
        return rt::ImageCodec::decode(bytes);
    } catch (const std::exception& e) {
        // The URL makes the better log entry, but the item may have been forgotten while its
        // encoded bytes remained in use; then the id stands in.
        const auto* item = _queue->get(id);
        DataUtils::traceString(std::string("[GlobalLoader : Error] ") + e.what() + ": " +
                               (item ? item->url : id));
        return std::nullopt;
    }
}

std::shared_ptr<const rt::Sound> GlobalLoader::getSound(const std::string& id, bool clear) {
    std::shared_ptr<const rt::Sound> sound;
    if (auto checked = _sounds.find(id); checked != _sounds.end()) {
        sound = checked->second;  // decoded once already, when the cached copy was checked
        if (clear) forgetItem(id);
        return sound;
    }
    try {
        sound = _queue->getSound(id, clear);
    } catch (const std::exception& e) {
        DataUtils::traceString(std::string("[GlobalLoader : Error] ") + e.what());
    }
    if (clear) forgetItem(id);
    return sound;
}

std::optional<std::vector<std::uint8_t>> GlobalLoader::getByteArray(const std::string& id, bool clear) {
    std::optional<std::vector<std::uint8_t>> bytes;
    // A picture's bytes may have moved from the queue to _encoded. They are copied out here, as a
    // texture may still be sharing them.
    if (auto encoded = _encoded.find(id); encoded != _encoded.end())
        bytes = *encoded->second;
    else
        bytes = _queue->getBinary(id, clear);
    if (clear) forgetItem(id);
    return bytes;
}

std::optional<std::string> GlobalLoader::getText(const std::string& id, bool clear) {
    auto text = _queue->getText(id, clear);
    if (clear) forgetItem(id);
    return text;
}

// ---------------------------------------------------------------- processing

void GlobalLoader::processAssets() {
    // Jobs still running from an earlier pass stay counted: the count only falls as jobs finish.
    while (!_compressedTextures.empty()) {
        auto entry = _compressedTextures.back();
        _compressedTextures.pop_back();
        // The entry may have been released after it was noted for processing; without a download
        // there is nothing to decode and no job is counted.
        if (!_queue->has(entry->id())) continue;
        getTextureFromATF(entry->id(), false, [this] { jobDone(); });
    }
    // The walk goes over its own copy of the item list, because forgetItem takes sounds out of the
    // queue on the way.
    auto items = _queue->items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const auto* item = *it;
        if (item->status != Status::Finished) continue;
        // A copy, since forgetItem removes the item that owns the original string and goes on
        // using the id afterwards.
        std::string id = item->id;
        bool soundFile = contains(item->url, ".mp3") || contains(item->url, ".wav");
        if (getSoundsAsData && item->type == LoadType::Binary && soundFile) {
            auto& sounds = sound::SoundManager::instance();
            if (!sounds.isSoundRegistered(id)) {
                try {
                    if (auto checked = _sounds.find(id); checked != _sounds.end()) {
                        sounds.registerSound(checked->second, id);
                    } else {
                        auto bytes = _queue->getBinary(id).value_or(std::vector<uint8_t>{});
                        sounds.registerSound(rt::Sound::fromBytes(bytes, item->url), id);
                    }
                } catch (const std::exception& e) {
                    DataUtils::traceString(std::string("[GlobalLoader : Error] ") + e.what());
                }
            }
            // The download goes even if the sound was registered before or could not be decoded,
            // so a damaged file is logged once and not tried again in each pass.
            forgetItem(id);
        } else if (item->type == LoadType::Sound) {
            if (auto sound = getSound(id)) {
                sound::SoundManager::instance().registerSound(sound, id);
                // Decoded once: later requests get the same sound, and the file's bytes go.
                _sounds[id] = sound;
                _queue->release(id);
            }
        }
    }
    // All libraries together count as one job. Two compressed textures and any number of libraries
    // make a count of 3, and a second pass during the build does not count the libraries again.
    if (_anim->numAssetsToProcess() > 0) {
        if (!_animJobCounted) {
            _animJobCounted = true;
            ++_processingCount;
        }
        loadAnimLibraries();
    }
}

// Called once for each counted job. With a count of 2 the first call leaves 1 and returns; the
// second reaches 0, drops compressed downloads and then announces completion. The reset to zero
// keeps a surplus call from leaving a negative count for the next pass.
void GlobalLoader::jobDone() {
    --_processingCount;
    if (_processingCount > 0) return;
    _processingCount = 0;
    loadingComplete();
    dispatchEventWith(AssetManagerEvent::LOADING_COMPLETE);
}

void GlobalLoader::loadingComplete() {
    if (!releaseATFsAfterDecompress) return;
    auto items = _queue->items();
    // The ids are collected as copies first, because each forgetItem removes an item that the list
    // still points to.
    std::vector<std::string> ids;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->type == LoadType::Binary && contains((*it)->url, ".atf")) ids.push_back((*it)->id);
    for (const auto& id : ids) forgetItem(id);
}

std::shared_ptr<rt::Texture> GlobalLoader::getTexture(const std::string& id, bool clear) {
    // Made already, or claimed by a compressed texture's job that has not run yet.
    if (auto it = _textures.find(id); it != _textures.end()) return it->second;
    // A compressed texture is made by its job in a processing pass, never from a picture.
    if (auto info = _manifest.find(id); info && isCompressedTexture(*info)) return nullptr;
    // The encoded bytes leave the download for one copy that the texture shares: it decodes them
    // again when it must be uploaded anew, and so holds no CPU pixels between uploads; a bitmap or
    // a texture asked for later is decoded from the same copy.
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    if (auto it = _encoded.find(id); it != _encoded.end()) {
        bytes = it->second;
    } else if (auto taken = _queue->getBinary(id, true)) {
        // Taking the bytes with the clear argument moves them out of the download, and _encoded
        // becomes their place for later calls.
        bytes = std::make_shared<const std::vector<uint8_t>>(std::move(*taken));
        _encoded[id] = bytes;
    } else if (const auto* item = _queue->get(id); item && item->released) {
        DataUtils::traceString("[GlobalLoader : Error] The picture of " + id +
                               " was let go; it must load again: " + item->url);
        return nullptr;
    }
    // The picture is only checked here: its upload decodes it straight into the texture's own
    // buffer where the back end has one, so that its pixels are never held twice.
    if (clear) forgetItem(id);
    if (!bytes) return nullptr;
    rt::ImageCodec::Size size;
    try {
        // Damage must show here, where it can be logged and answered with null; the decoding
        // itself happens later, inside the texture's callbacks.
        rt::ImageCodec::check(*bytes);
        size = rt::ImageCodec::readSize(*bytes);
    } catch (const std::exception& e) {
        const auto* item = _queue->get(id);
        DataUtils::traceString(std::string("[GlobalLoader : Error] ") + e.what() + ": " +
                               (item ? item->url : id));
        return nullptr;
    }
    // Both callbacks hold the shared bytes, so the texture can decode again for as long as it
    // lives, whatever happens to the download.
    auto texture = rt::Texture::fromSource(
        size.width, size.height, [bytes] { return rt::ImageCodec::decode(*bytes); },
        [bytes](uint32_t* pixels, int pitch) { rt::ImageCodec::decodeInto(*bytes, pixels, pitch); });
    rt::TextureUploads::request(texture);
    _textures[id] = texture;
    return texture;
}

void GlobalLoader::getTextureFromATF(const std::string& id, bool clear, Callback ready) {
    (void)clear;  // the compressed bytes are dropped at the end of the pass
    // The entry marks the id as taken, so a second call adds no job and no count, and its callback
    // is not called.
    if (_textures.count(id)) return;
    // Counted when the job is queued, not when it runs, so that LOADING_COMPLETE waits for it. The
    // count falls again when the ready callback reaches jobDone, as the one from processAssets
    // does.
    ++_processingCount;
    _textures[id] = nullptr;  // claimed at once; filled when the job runs
    _textureJobs.push_back({id, std::move(ready)});
}

std::shared_ptr<rt::TextureAtlas> GlobalLoader::getTextureAtlas(const std::string& id, bool clear) {
    if (auto it = _atlases.find(id); it != _atlases.end()) return it->second;
    return reinitializeTextureAtlas(id, clear);
}

// Builds a new atlas and replaces the stored one, where getTextureAtlas returns the stored one. It
// needs the texture and the text stored under the id plus XML_EXT; if either is missing the result
// is null. With clear both downloads are forgotten even then.
std::shared_ptr<rt::TextureAtlas> GlobalLoader::reinitializeTextureAtlas(const std::string& id, bool clear) {
    auto texture = getTexture(id, clear);
    std::string xmlId = id + std::string(XML_EXT);
    auto text = _queue->getText(xmlId, clear);
    if (clear) forgetItem(xmlId);
    if (!texture || !text) return nullptr;
    try {
        auto atlas = std::make_shared<rt::TextureAtlas>(texture, *text);
        _atlases[id] = atlas;
        return atlas;
    } catch (const std::exception& e) {
        DataUtils::traceString(std::string("[GlobalLoader : Error] ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<rt::MovieClip> GlobalLoader::getStageMovieClip(const std::string& id, bool clear) {
    auto atlas = getTextureAtlas(id, clear);
    if (!atlas) return nullptr;
    // The frames are the atlas regions named after the atlas's own id; a clip without frames is
    // not made.
    auto frames = atlas->getTextures(id);
    if (frames.empty()) {
        DataUtils::traceString("[GlobalLoader : Error] The atlas " + id + " has no frames named after it");
        return nullptr;
    }
    return std::make_shared<rt::MovieClip>(std::move(frames));
}

std::shared_ptr<rt::DisplayObject> GlobalLoader::getAnimAsset(const std::string& libraryId,
                                                              std::string_view symbol) {
    auto object = _anim->getAssetFromLibrary(libraryId, symbol);
    // Placeholders are replaced before the object is handed out. The root itself has to have a
    // parent to be replaced, so the pointer returned is still the object in use.
    searchAndLink(object);
    return object;
}

std::shared_ptr<rt::anim::Movie> GlobalLoader::getAnimMovie(const std::string& libraryId,
                                                            std::string_view symbol) {
    return std::dynamic_pointer_cast<rt::anim::Movie>(getAnimAsset(libraryId, symbol));
}

void GlobalLoader::searchAndLink(const std::shared_ptr<rt::DisplayObject>& movie) {
    linkSymbols(movie, [this](const std::string& id) { return _anim->library(id); });
}

// Walks the tree and swaps each child whose name contains LINK for a symbol from the linked
// libraries. In such a name the part before LINK becomes the new object's name and the part after
// it is the symbol sought: "ok" + LINK + "Button" puts a "Button" named "ok" in its place.
void GlobalLoader::linkSymbols(const std::shared_ptr<rt::DisplayObject>& movie,
                               const LinkedLibraryLookup& libraryOf) {
    if (!movie) return;
    const std::string& name = movie->name();
    auto link = name.find(LINK);
    if (link != std::string::npos && movie->parent()) {
        std::string wanted = name.substr(link + LINK.size());
        std::shared_ptr<rt::DisplayObject> replacement;
        for (const auto& libraryId : LINKED_LIBRARIES) {
            auto library = libraryOf(libraryId);
            if (!library || library->isDisposed() || !library->hasSymbol(wanted)) continue;
            try {
                replacement = library->createMovie(wanted);
            } catch (const std::exception&) {
                // A symbol that fails to build is treated like a missing one, and the next library
                // is tried.
                replacement = nullptr;
            }
            if (replacement) break;
        }
        // Without a replacement the placeholder stays as it is, and its children are not searched.
        if (!replacement) return;
        // The placeholder's scale is not copied, only its resulting size, so its pivot is scaled
        // here instead: a pivot of 10 at scale 2 becomes 20.
        replacement->setPivotX(movie->pivotX() * movie->scaleX());
        replacement->setPivotY(movie->pivotY() * movie->scaleY());
        replacement->setPosition(movie->x(), movie->y());
        replacement->setWidth(movie->width());
        replacement->setHeight(movie->height());
        // name refers to the placeholder's own string, so it must be read before
        // removeFromParent(true) below disposes of that object.
        replacement->setName(name.substr(0, link));
        auto* parent = movie->parent();
        int index = parent->getChildIndex(movie.get());
        // Inserted at the placeholder's index, which pushes it one place up before it is removed.
        // The parent's child count and the other positions end up unchanged, so the caller's loop
        // by index skips nothing.
        parent->addChildAt(replacement, index);
        movie->removeFromParent(true);
        return;
    }
    // Only Movie containers are searched further; children inside other kinds of container keep
    // their names and are not linked.
    auto* container = dynamic_cast<rt::anim::Movie*>(movie.get());
    if (!container) return;
    // A copy of each child: replacing it shifts the children under a reference.
    for (int i = 0; i < container->numChildren(); ++i) {
        std::shared_ptr<rt::DisplayObject> child = container->getChildAt(i);
        linkSymbols(child, libraryOf);
    }
}

const rt::BatchLoader::Item* GlobalLoader::addAnimAsset(const std::string& id, const std::string& path,
                                                        bool bundle) {
    return _anim->addLoadItem(id, path, bundle);
}

rt::LoadTransport& GlobalLoader::transport() {
    return *_transport;
}

size_t GlobalLoader::waitingResends() const {
    return _transport->waitingResends();
}

void GlobalLoader::loadAnimLibraries() {
    _anim->loadAnimLibraries();
}

// The library manager builds addresses too and needs the same prefix. Set it before adding
// entries: items already queued keep the address they were given.
void GlobalLoader::setPathPrefix(std::string prefix) {
    _pathPrefix = std::move(prefix);
    _anim->setPathPrefix(_pathPrefix);
}

// ---------------------------------------------------------------- debugging

void GlobalLoader::debugPrintDiff() {
    for (const auto* item : _queue->items()) {
        // insert reports false for an id printed before, so each call lists only the items added
        // since the previous one.
        if (!_printedIds.insert(item->id).second) continue;
        std::string tags;
        for (const auto& tag : _manifest.tagsOf(item->id)) tags += (tags.empty() ? "" : ",") + tag;
        DataUtils::traceString("[GlobalLoader] added " + item->id + " [" + tags + "] " + item->url);
    }
}

void GlobalLoader::debugPrintLoadedItems() {
    std::uint64_t total = 0;
    auto& console = debug::Console::instance();
    for (const auto* item : _queue->items()) {
        if (item->status != Status::Finished) continue;
        // Counts the bytes the items hold at this moment, not all that was ever downloaded. A
        // total of 1572864 is printed as 1.50 MB.
        total += item->bytes.size();
        std::string tags;
        for (const auto& tag : _manifest.tagsOf(item->id)) tags += (tags.empty() ? "" : ",") + tag;
        std::string line =
            item->id + " [" + tags + "] " + std::to_string(item->bytes.size()) + " bytes " + item->url;
        DataUtils::traceString(line);
        console.print(line);
    }
    char mb[32];
    std::snprintf(mb, sizeof mb, "%.2f", static_cast<double>(total) / (1024.0 * 1024.0));
    std::string line = std::string("Total loaded: ") + mb + " MB";
    DataUtils::traceString(line);
    console.print(line);
}

// ---------------------------------------------------------------- frame

void GlobalLoader::poll() {
    // The queue goes first, so items finishing in this frame are handled before the libraries
    // advance and a texture job runs.
    _queue->poll();
    _anim->advance();
    if (_textureJobs.empty()) return;
    // One job per frame: uploads are spread like the library builds.
    TextureJob job = std::move(_textureJobs.front());
    // The job is moved out and removed before it runs, so its callback may queue further jobs
    // without invalidating it, and a failing job is not repeated in the next frame.
    _textureJobs.erase(_textureJobs.begin());
    try {
        // The texture takes the compressed bytes: it decodes them again when it must be uploaded
        // anew, and the download holds no second copy.
        auto bytes = std::make_shared<const std::vector<uint8_t>>(
            _queue->getBinary(job.id, true).value_or(std::vector<uint8_t>{}));
        // Looked up again, because the claim may have been released while the job waited; then
        // nothing is built.
        auto it = _textures.find(job.id);
        if (it != _textures.end()) {
            it->second = rt::Texture::fromBitmap(rt::anim::CompressedTexture::decode(*bytes));
            it->second->setPixelSource([bytes] { return rt::anim::CompressedTexture::decode(*bytes); });
            rt::TextureUploads::request(it->second);
        }
    } catch (const std::exception& e) {
        DataUtils::traceString("[GlobalLoader : Error] Texture " + job.id + " failed to build: " + e.what());
        // The claim is dropped, so getTextureFromATF accepts the id again instead of finding a
        // null texture there for good.
        _textures.erase(job.id);
    }
    // Runs after success, failure and release alike; without it the count would stay up and
    // LOADING_COMPLETE would never be dispatched.
    if (job.ready) job.ready();
}

void GlobalLoader::reloadFailed() {
    // The addresses are copied first, since reloading changes the state by which the queue picks
    // its failed items.
    std::vector<std::string> urls;
    for (const auto* item : _queue->failedItems()) urls.push_back(item->url);
    for (const auto& url : urls) _queue->reload(url);
}

}  // namespace tarnwick::loading
