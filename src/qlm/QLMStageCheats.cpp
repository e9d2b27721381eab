// The roots' debug cheats: made at each game login in debug mode and handed to the player-state
// manager, which keeps them until the next login or the root's end.
#include <memory>

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/QLMStage.h"
#include "qlm/QLMStageAndroid.h"
#include "qlm/debug/AndroidUserCheats.h"
#include "qlm/debug/FakeGameData.h"
#include "qlm/model/UserManager.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/io/LocalStorage.h"

namespace qlm {

namespace {

debug::UserCheats::Neighbours cheatNeighbours(QLMStage& root, std::weak_ptr<QLMStage*> weak) {
    debug::UserCheats::Neighbours n;
    n.questEngine = [weak]() -> quest::QLMQuestEngine* {
        auto self = weak.lock();
        return self ? (*self)->questEngine() : nullptr;
    };
    n.showPack = [weak](int packId) {
        if (auto self = weak.lock()) (*self)->getSpecificPack(packId);
    };
    n.productAnalytics = root.environment().productAnalytics;
    n.analyticsToken = root.environment().debugSettings.analyticsToken;
    n.version = QLMStage::VERSION;
    return n;
}

}  // namespace

void QLMStage::setupUserCheats() {
    auto& users = model::UserManager::instance();
    users.userCheats.reset();
    users.userCheats = std::make_unique<debug::UserCheats>(users, cheatNeighbours(*this, weakSelf()));
}

void QLMStageAndroid::setupUserCheats() {
    auto& users = model::UserManager::instance();
    std::weak_ptr<QLMStage*> weak = weakSelf();
    debug::AndroidUserCheats::Device device;
    device.stage = _env.stage;
    device.storage = _env.storage;
    device.social = _env.social;
    device.cache = _env.cache.get();
    device.reload = [weak, this] {
        if (weak.lock()) cheatReload();
    };
    device.playVideo = [weak, this] {
        if (weak.lock()) playVideo();
    };
    // The old cheats take their button away before the new one is placed.
    users.userCheats.reset();
    users.userCheats =
        std::make_unique<debug::AndroidUserCheats>(users, cheatNeighbours(*this, weak), std::move(device));
}

void QLMStageAndroid::cheatReload() {
    std::weak_ptr<QLMStage*> weak = weakSelf();
    services::DatabaseService::instance().call("getSettings", [weak, this](const rt::Value& result) {
        if (!weak.lock()) return;
        rt::Value data = result.isObject() ? result.get("data") : rt::Value();
        if (services::DatabaseService::errorCodeOf(result) != "NONE" || !data.isObject()) {
            onServerSettingsFetched(result);  // the loading error, as at start-up
            return;
        }
        if (!versionPasses(_env.clientVersion, data.get("androidVersion").toString())) {
            showGetNewVersionPopup();
            return;
        }
        tarnwick::loading::GlobalLoader::instance().releaseAll();
        _localizationLoaded = false;
        _finishLoginOnLocLoad = false;
        _showPromptOnLocLoaded = false;
        restart();
        // The restart stops the loader; the settings step starts it again.
        tarnwick::loading::GlobalLoader::instance().resumeLoad();
        onServerSettingsFetched(result);
        // Without a remembered login the prompt comes once the strings are in (no intro again).
        auto signedIn = _env.storage->get(STATE, "signedIn");
        if (signedIn && signedIn->is_string() && !signedIn->get<std::string>().empty())
            branchLoginPath();
        else
            _showPromptOnLocLoaded = true;
    });
}

}  // namespace qlm
