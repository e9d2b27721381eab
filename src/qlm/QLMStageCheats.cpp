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

debug::UserCheats::Neighbours cheatNeighbours(QLMStage& root, rt::LifeToken::Ptr<QLMStage> weak) {
    debug::UserCheats::Neighbours n;
    n.questEngine = [weak]() -> quest::QLMQuestEngine* {
        auto self = weak.get();
        return self ? self->questEngine() : nullptr;
    };
    n.showPack = [weak](int packId) {
        if (auto self = weak.get()) self->getSpecificPack(packId);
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
    auto weak = weakSelf();
    debug::AndroidUserCheats::Device device;
    device.stage = _env.stage;
    device.storage = _env.storage;
    device.social = _env.social;
    device.cache = _env.cache.get();
    // As after ten minutes away: to the background, and back with a full reload.
    device.reload = [weak, this] {
        if (!weak.get()) return;
        deactivate();
        activate(true);
    };
    device.playVideo = [weak, this] {
        if (weak.get()) playVideo();
    };
    // The old cheats take their button away before the new one is placed.
    users.userCheats.reset();
    users.userCheats =
        std::make_unique<debug::AndroidUserCheats>(users, cheatNeighbours(*this, weak), std::move(device));
}

}  // namespace qlm
