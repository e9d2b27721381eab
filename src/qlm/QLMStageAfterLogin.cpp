// The game root after the login: the asset lists, the first and the permanent groups, the animation
// libraries; then `init` builds the player's model, the quests and the town, with the cohort and
// the story progress kept for the analytics.
#include "qlm/QLMStage.h"

#include <ctime>
#include <limits>
#include <pugixml.hpp>
#include <stdexcept>

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEngine.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/iso/TileFactory.h"
#include "com/tarnwick/loading/AssetManagerEvent.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "qlm/GameQuestWorld.h"
#include "qlm/QLMConfig.h"
#include "qlm/QLMConstants.h"
#include "qlm/QLMStageParts.h"
#include "qlm/data/ExpansionLibrary.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/events/UserEvent.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/InkAndConfirmationPopups.h"
#include "qlm/popups/SocialScreens.h"
#include "qlm/quest/QLMActionResolver.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/ScreenHeaderFont.h"
#include "runtime/io/DateText.h"

namespace qlm {

using namespace stage_parts;

// Runs once the asset lists are known and decides which groups must be fetched before the game can
// start. It requests the groups, hooks up the two halves of the start (files loaded, animation
// libraries built) and shows the loading screen. Without a user it does nothing, so the start goes
// no further.
void QLMStage::onAssetListsLoaded() {
    auto* user = model::UserManager::instance().user();
    if (!user) return;
    // This count is lowered here and again in `init`, which opens the hidden-object scene for a
    // tutorial player only when its own decrement lands exactly on 0. Adding or removing a
    // decrement changes whether that scene opens at all.
    if (_loaderLibrary && !user->tutorialComplete) --_startInHogCount;
    tarnwick::sound::SoundManager::instance().stopSound("HO_PEACEFUL", false);
    if (_loadingScreen) _loadingScreen->loadTipXML();
    auto& loader = GlobalLoader::instance();
    auto& scenes = data::SceneLibrary::instance();
    // The scene list is read here if it has already arrived; otherwise `onInitialAssetsLoaded`
    // makes the same attempt after the download. The `loaded()` test keeps the second attempt from
    // reading it twice.
    if (!scenes.loaded())
        if (auto doc = loader.getXml("HOG_SCENE_XML")) scenes.loadSceneXml(*doc);
    bool needs = false;
    // A returning player, and one whose tutorial is over though no quest is completed yet (the
    // game closed before the first claim): the town's shop and popups need these groups.
    if (!user->completedQuestsAtLoginTime.empty() || user->tutorialComplete) {
        // The call stands on the left of `||` on purpose: with `needs` first, short-circuit
        // evaluation would skip `requireAssets` once one group was needed, and the later groups
        // would not be requested.
        needs = loader.requireAssets("iso") || needs;
        needs = loader.requireAssets("permanent_notNeededForTut") || needs;
    }
    needs = loader.requireAssets("permanent") || needs;
    if (needs) {
        // All three subscriptions are in place before `start()`, so that an event raised during
        // the start is not lost.
        _startSubs.initialAssets = loader.addEventListener(GlobalLoader::COMPLETE, [this](rt::Event&) {
            onInitialAssetsLoaded();
            // A batch that left no processing job raises no LOADING_COMPLETE: count the join now.
            later(0, [this] {
                // An active subscription means the libraries' event has not been counted yet.
                // Without this test, a batch that did raise LOADING_COMPLETE would be counted a
                // second time.
                if (_startSubs.libraries.active() && GlobalLoader::instance().processingCount() == 0)
                    onAnimLibrariesLoaded();
            });
        });
        _startSubs.initialProgress = loader.addEventListener(GlobalLoader::PROGRESS, [this](rt::Event&) {
            if (_loadingScreen) _loadingScreen->setProgress(loadedRatio());
        });
        _startSubs.libraries = loader.addEventListener(AssetManagerEvent::LOADING_COMPLETE,
                                                       [this](rt::Event&) { onAnimLibrariesLoaded(); });
        loader.autoProcessAssets = true;
        loader.start();
    }
    if (_loadingScreen) {
        _loadingScreen->setProgress(0);
        if (user->tutorialComplete)
            _loadingScreen->start("iso");
        else
            _loadingScreen->start("hog", std::string(FIRST_SCENE));
    }
    // With nothing to fetch the loader is not started and no event will come, so both halves of
    // the start are run by hand, in the order the events would have brought them.
    if (!needs) {
        onInitialAssetsLoaded();
        onAnimLibrariesLoaded();
    }
}

// Reads the documents of the loaded groups into the game's libraries. It drops its own
// subscriptions first, because the loader raises COMPLETE for later batches too and these
// documents must not be read again for each of them. A document that is absent is skipped, and its
// library stays as it was.
void QLMStage::onInitialAssetsLoaded() {
    _startSubs.initialAssets = {};
    _startSubs.initialProgress = {};
    auto& loader = GlobalLoader::instance();
    if (auto config = loader.getXml("CONFIG")) QLMConfig::loadConfiguration(*config);
    ui::ScreenHeaderFont::registerFrom(loader);
    // The sheet names are one comma-separated constant; the tile provider takes them as a list,
    // and needs them before `buildTown` starts on the tiles.
    tarnwick::iso::TileAssetProvider::AtlasMaps = splitCommas(QLMConstants::ISO_SHEETS);
    if (auto staffing = loader.getXml("STAFFING_XML"))
        data::StaffingLibrary::instance().setStaffingXml(*staffing);
    if (_loadingScreen) _loadingScreen->loadTipXML();
    auto& scenes = data::SceneLibrary::instance();
    if (!scenes.loaded())
        if (auto doc = loader.getXml("HOG_SCENE_XML")) scenes.loadSceneXml(*doc);
    if (auto items = loader.getXml("ITEMS_XML")) data::ItemLibrary::instance().loadItemXml(*items);
    if (auto packs = loader.getXml("PACKS_XML")) data::ItemLibrary::instance().loadPackXml(*packs);
    if (auto expansions = loader.getXml("EXPANSIONS_XML"))
        data::ExpansionLibrary::instance().loadExpansionXml(*expansions);
    handOverTutorialScript();
}

// The libraries' half of the start. A call is dropped when the subscription is gone and the
// counter has already run out, so a late event cannot count again. The direct call for the case
// without a download has no subscription, and passes because the counter is still above 0.
void QLMStage::onAnimLibrariesLoaded() {
    if (!_startSubs.libraries.active() && _initCounter <= 0) return;
    _startSubs.libraries = {};
    checkInit();
}

// The comparison is with exactly 0, so `init` runs on the one call that reaches it. A further call
// takes the counter below 0 and starts nothing.
void QLMStage::checkInit() {
    if (--_initCounter == 0) init();
}

// Builds the running game in a fixed order: player model, cohort, quest engine with its saved
// state, then either the first scene or the town, and last the requests to the servers. Without a
// user it returns before touching anything.
void QLMStage::init() {
    auto& users = model::UserManager::instance();
    auto* user = users.user();
    if (!user) return;
    trace("Initializing The Game!");
    users.init();
    setCohort();
    _questWorld = std::make_unique<GameQuestWorld>([this] { return _env.ticker->nowMs(); });
    _questEngine =
        std::make_shared<quest::QLMQuestEngine>(std::make_unique<quest::QLMActionResolver>(), *_questWorld);
    // If the scripts or the saved state throw, the error is traced and `init` goes on to the town;
    // `enableListeners` is then not reached.
    try {
        _questEngine->loadScript();
        // A player who left during the tutorial begins it again: the quests and actions remembered
        // from the login are cleared together with the engine's state, so that the two agree. The
        // reset switch in the configuration does the same for any player.
        if (QLMConfig::RESET_QUESTS || !user->tutorialComplete) {
            user->completedQuestsAtLoginTime.clear();
            user->questActions.clear();
            pugi::xml_document empty;
            _questEngine->loadSavedState(empty);
        } else {
            _questEngine->loadSavedStateText(user->story ? user->story->storyXml : std::string());
        }
        _questEngine->enableListeners();
    } catch (const std::exception& e) {
        trace(std::string("the quest scripts could not be loaded: ") + e.what());
    }
    // Subscribed after the saved state has been loaded, so that state changes raised by the
    // loading itself are not sent straight back to the server.
    _startSubs.quest = tarnwick::quest::QuestDispatcher::instance().addEventListener(
        tarnwick::quest::QuestStateEvent::QUEST_STATE_CHANGE, [this](rt::Event& e) {
            auto& state = static_cast<tarnwick::quest::QuestStateEvent&>(e);
            std::string text;
            // An event without a state document leaves the text empty, and the empty text is saved
            // as the progress.
            if (state.state) {
                struct Writer : pugi::xml_writer {
                    std::string* out;
                    void write(const void* data, size_t size) override {
                        // pugixml may hand over the document in several pieces, so each one is
                        // appended; assigning would keep just the last.
                        out->append(static_cast<const char*>(data), size);
                    }
                } writer;
                writer.out = &text;
                state.state->save(writer, "", pugi::format_raw);
            }
            saveStoryProgress(text);
        });
    _sessionSubs += users.addEventListener(events::UserEvent::LEVEL_UP, [this](rt::Event&) { onLevelUp(); });
    _isoGame = std::make_shared<iso::QLMStageIsoCanvas>(*_env.stage, townHooks());
    auto& analytics = tarnwick::analytics::Analytics::instance();
    if (!user->tutorialComplete) {
        analytics.track({{"category", "Game"}, {"action", "First Time Load Complete"}});
        // The second decrement of the count that `onAssetListsLoaded` may already have lowered.
        if (--_startInHogCount == 0) startInHOG();
    } else {
        buildTown();
        analytics.track(
            {{"category", "Game"}, {"action", "Returning Load Complete"}, {"firstLoad", "false"}});
        std::time_t now = static_cast<std::time_t>(_env.ticker->nowMs() / 1000);
        std::tm local{};
        localtime_r(&now, &local);
        // The day comes first here, while `cohortOf` puts the month first. `tm_mon` counts from 0
        // and `tm_year` from 1900, so 5 March 2015 (mday 5, mon 2, year 115) gives 5/3/2015.
        analytics.setUserProperty(
            {{"Last Session", std::to_string(local.tm_mday) + "/" + std::to_string(local.tm_mon + 1) + "/" +
                                  std::to_string(local.tm_year + 1900)}});
        analytics.incrementUserProperty({{"Sessions Played", "1"}});
        popups::InkAndConfirmationPopups::showPlatformRewardIfDue(*user);
        if (QLMConfig::START_QUESTS && _questEngine) _questEngine->enableActions();
        tarnwick::sound::SoundManager::instance().playMusic("ISO_MUSIC", 0, std::numeric_limits<int>::max());
        // The daily sale waits until the loading screen has closed, and the handler drops its own
        // subscription so that a later closing does not ask again. It must be set before
        // `signalLoadComplete`, which may lead to that closing.
        _sceneSubs.loadingClose =
            _loadingScreen ? _loadingScreen->events().addEventListener(RootLoadingScreen::LOAD_SCREEN_CLOSED,
                                                                       [this](rt::Event&) {
                                                                           _sceneSubs.loadingClose = {};
                                                                           getDailySale(std::nullopt);
                                                                       })
                           : rt::Subscription{};
        if (_loadingScreen) _loadingScreen->signalLoadComplete();
        analytics.track({{"category", "Game"}, {"action", "ISO World Loaded"}});
        if (auto request = socialRequestNumber(startParameters())) showSocialRequest(*request);
    }
    auto weak = _life.weak(this);
    // The answer can arrive after the root is gone, hence the weak handle, tested before anything
    // else. An error answer leaves the sales list unchanged.
    services::DatabaseService::instance().call("getSales", [weak](const rt::Value& r) {
        if (!weak.get()) return;
        if (services::DatabaseService::errorCodeOf(r) == "NONE")
            data::SalesItemsLibrary::instance().setSalesItems(r.isObject() ? r.get("data") : rt::Value());
    });
    auto& p2 = halcyra::platform::P2::instance();
    // The catalogue of buyable items is requested for a player the platform knows; without a user
    // id the item library keeps the prices it has.
    if (p2.userId())
        p2.getBuyableItems([weak](const std::vector<halcyra::platform::BuyableItem>& items) {
            if (!weak.get()) return;
            std::vector<data::BuyableItem> list;
            for (const auto& i : items)
                list.push_back({i.name, i.salePercent, static_cast<double>(i.baseCost)});
            data::ItemLibrary::instance().setBuyableItems(list);
        });
    // Listeners hear of the finished load without waiting for the two answers requested above, so
    // they must not count on the sales or the buyable items being there.
    dispatchEventWith(INITIAL_LOAD_FINISHED);
    users.checkUnredeemedPurchases();
}

// Gives the town canvas its links back to the game. Both `init` and `buildTown` use it, so a
// canvas made in either place behaves alike.
iso::QLMStageIsoCanvas::Hooks QLMStage::townHooks() {
    iso::QLMStageIsoCanvas::Hooks hooks;
    hooks.showVisitReward = popups::SocialScreens::showVisitReward;
    // The town's name on the HUD of the moment: the friend's on a visit, the player's at home.
    auto weak = _life.weak(this);
    // The HUD is looked up at the moment of the call, not captured, because `buildTown` makes a
    // new one. A name that comes while there is no HUD is dropped.
    hooks.setTownName = [weak](const std::string& name) {
        auto self = weak.get();
        if (self && self->isoHUD() && self->isoHUD()->topCenter())
            self->isoHUD()->topCenter()->setTownTxt(name);
    };
    // The terrain every town stands on: the gray map of the permanent group.
    hooks.grayMap = []() -> std::shared_ptr<tarnwick::iso::IsoWorld> {
        // The document is parsed anew on each call, so every town gets a world object of its own.
        // A missing or unreadable map gives null.
        auto doc = GlobalLoader::instance().getXml("GRAY_MAP");
        if (!doc) return nullptr;
        try {
            return tarnwick::iso::IsoWorld::parse(doc->document_element());
        } catch (const std::exception& e) {
            QLMConfig::traceString(std::string(TAG) + "the gray map could not be read: " + e.what());
            return nullptr;
        }
    };
    return hooks;
}

// Fills the tile library from the three documents and then builds the town on it. The canvas reads
// its tiles from that library, so the documents come before `Init`; the HUD is made before `Init`
// and attached after it.
void QLMStage::buildTown() {
    auto& loader = GlobalLoader::instance();
    auto config = loader.getXml("ISO_CONFIG_XML");
    auto tiles = loader.getXml("ISO_TILES_XML");
    auto objects = loader.getXml("ISO_OBJECTS_XML");
    if (config) tarnwick::iso::IsoConfig::instance().loadConfig(config->document_element());
    auto& lib = tarnwick::iso::IsoTileLibrary::instance();
    if (tiles) {
        auto root = tiles->document_element();
        auto& factory = tarnwick::iso::IsoEngine::tileFactory();
        for (auto type : root.children("TileType")) {
            std::string typeId = type.attribute("id").as_string();
            // The type is registered ahead of its tiles, which refer to it by `typeId`.
            lib.addTypeInfo(
                std::make_shared<tarnwick::iso::IsoTypeInfo>(typeId, type.attribute("source").as_string()));
            for (auto tile : type.children("IsoTile")) lib.addTileInfo(factory.getTileInfo(typeId, tile));
        }
        // Looked up after the loop, since the default tile is one of the tiles just added. An id
        // that names none of them leaves the default as it was.
        if (lib.hasTileInfo(root.attribute("defaultTile").as_string()))
            lib.setDefaultTile(lib.getTileInfo(root.attribute("defaultTile").as_string()));
    }
    if (objects) {
        auto root = objects->document_element();
        lib.addTypeInfo(
            std::make_shared<tarnwick::iso::IsoTypeInfo>("object", root.attribute("source").as_string()));
        // Objects form a flat list under the root, all filed under the fixed type "object",
        // whereas the tiles above are grouped by type.
        for (auto tile : root.children("IsoTile"))
            lib.addTileInfo(iso::QLMIsoObjectTileInfo::Parse("object", tile));
    }
    if (!_isoGame) _isoGame = std::make_shared<iso::QLMStageIsoCanvas>(*_env.stage, townHooks());
    reinstantiateHud();
    // A town that fails to build is traced, and the layer and the HUD are still put on the stage.
    try {
        _isoGame->Init();
    } catch (const std::exception& e) {
        trace(std::string("the town could not be built: ") + e.what());
    }
    attachHudToTown();
    _isoLayer->addChild(_isoGame->asset());
    if (_isoHUD) _isoHUD->refresh();
}

// Keeps the player's model and the server in step: the text goes into the local story, created if
// the player has none, and to the server. No callback is given, so a failed save goes unnoticed
// here.
void QLMStage::saveStoryProgress(const std::string& state) {
    if (auto* user = model::UserManager::instance().user()) {
        if (!user->story) user->story = persist::Story{};
        user->story->storyXml = state;
    }
    services::DatabaseService::instance().call("updateStoryProgress", nullptr, state);
}

// Names the week in which the account was created by the date of its Monday, for instance
// 1/13/2014 for an account created on 16 January 2014. Without a creation date the current time is
// used.
std::string QLMStage::cohortOf(std::optional<int64_t> creationMs, int64_t nowMs) {
    // Calendar days in local time: a day of 23 or 25 hours under daylight saving is one day.
    std::time_t created = static_cast<std::time_t>((creationMs ? *creationMs : nowMs) / 1000);
    // Division truncates toward zero, but a time before 1970 must round down: -1500 ms gives -1,
    // and this step makes it -2 seconds.
    if ((creationMs ? *creationMs : nowMs) < 0 && (creationMs ? *creationMs : nowMs) % 1000) --created;
    std::tm local{};
    localtime_r(&created, &local);
    auto civilDays = [](int y, unsigned m, unsigned d) { return rt::DateText::daysFromCivil(y, m, d); };
    // 6 January 2014 was a Monday; changing this day would move the first day of every cohort
    // week.
    int64_t reference = civilDays(2014, 1, 6);
    int64_t day = civilDays(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                            static_cast<unsigned>(local.tm_mday));
    int64_t days = day - reference;
    // Rounds down for days before the reference as well. Day 10 gives week 1, day -1 gives -((1 +
    // 6) / 7) = -1, which is the week of 12/30/2013, and day -7 also gives -1.
    int64_t weeks = days >= 0 ? days / 7 : -((-days + 6) / 7);
    auto [y, m, d] = rt::DateText::civilFromDays(reference + weeks * 7);
    return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
}

// Runs after the player model's `init` and before the first tracked event of the load, so that
// those events already carry the cohort.
void QLMStage::setCohort() {
    auto* user = model::UserManager::instance().user();
    std::optional<int64_t> created;
    if (user && user->createdDate) created = static_cast<int64_t>(user->createdDate->ms);
    std::string cohort = cohortOf(created, static_cast<int64_t>(_env.ticker->nowMs()));
    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.setPermanentProperty({{"Cohort", cohort}});
    analytics.setUserProperty({{"Cohort", cohort}});
}

}  // namespace qlm
