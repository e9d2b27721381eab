// The compiled sample content served by quillmere-server on loopback (fresh data folder, no
// device cache) and downloaded through the process's asset loader: the asset map, the manifest,
// then what a case asks for. The loader is the live singleton: a case that keeps a ServedContent
// must not reset the singletons while it lives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/TextureAtlas.h"
#include "runtime/render/Bitmap.h"

namespace rt {
class LocalServerProcess;
}

namespace qlmtest {

// Moves the live asset loader on, waiting on its network, until `done` holds, for a bound of rounds
// generous enough for a loaded machine. A download waiting out its pause before a re-send gets it at
// once: a manual frame clock is moved on meanwhile.
bool pumpLoader(const std::function<bool()>& done, int rounds = 40000);

class ServedContent {
public:
    // Starts the server and loads the map and the manifest; `error()` says why when that failed.
    ServedContent();
    ~ServedContent();
    ServedContent(const ServedContent&) = delete;
    ServedContent& operator=(const ServedContent&) = delete;

    const std::string& error() const { return _error; }
    // Downloads the manifest entries; false (and `error()`) when they did not all arrive.
    bool load(const std::vector<std::string>& ids);
    // Requires a tag group and waits until it has downloaded and been processed.
    bool loadGroup(const std::string& tag);

private:
    bool runQueue();
    bool pump(const std::function<bool()>& done);

    std::string _dir;
    std::unique_ptr<rt::LocalServerProcess> _server;
    std::string _error;
    int _queueComplete = 0;
    int _loadingComplete = 0;
    std::vector<std::shared_ptr<void>> _subs;
};

struct LoadedScene {
    std::shared_ptr<rt::TextureAtlas> atlas;
    std::shared_ptr<rt::TextureAtlas> animationAtlas;  // none when the manifest lacks it
    std::shared_ptr<const rt::Bitmap> pixels;
    std::string items;
    std::string error;  // why loading failed; empty on success
};

// The scene of an asset key ("SCNRABBITHOLE_SCENE") from the live loader, after `load`.
LoadedScene sceneFromLoader(const std::string& key);
// The same through a server of its own; resets the singletons before and after, and stops the
// server once the files are in memory.
LoadedScene loadSceneThroughServer(const std::string& key);
// The ids a scene's loading asks for (its animation atlas only when the manifest has it).
std::vector<std::string> sceneAssetIds(const std::string& key);

}  // namespace qlmtest
