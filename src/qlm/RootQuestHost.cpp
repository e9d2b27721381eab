/*
 * Carries out what the quest screens ask for by passing it on to the live town, the popup manager,
 * the scene and tile libraries, the user model and the server. The lookups start afresh from
 * QLMStage or a singleton on each call, and a missing town, popup or user gives an empty answer or
 * no action. The one lasting state is a scene purchase with the details popup it runs over:
 * offerScene sets both, reset drops both. A finished purchase comes back through raiseOnHud as a
 * go-to-map request.
 */
#include "qlm/RootQuestHost.h"

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "qlm/QLMStage.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/iso/QLMIsoTileSubgroups.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/iso/TownObjectCatalogue.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/SceneUnlockPurchase.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/StaffingPopup.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm {

using popups::events::QuestDetailsSelectEvent;
using ui::QLMPopupManager;

namespace {

// The object views of the town on show whose type is `typeId`, first placed first.
std::shared_ptr<iso::QLMIsoObjectTileView> firstViewOf(const QLMStage& root, const std::string& typeId) {
    // Without a town, engine, world view or object layer the chain ends in null, and the caller
    // sees the same answer as for an object that was never placed.
    auto engine = root.isoGame() ? root.isoGame()->isoEngine() : nullptr;
    auto* world = engine ? engine->worldView() : nullptr;
    auto* layer = world ? world->getLayerView(tarnwick::iso::IsoTileTypes::OBJECT) : nullptr;
    if (!layer) return nullptr;
    for (const auto& view : layer->tileViews()) {
        auto object = std::dynamic_pointer_cast<iso::QLMIsoObjectTileView>(view);
        if (object && object->model() && object->model()->info() &&
            object->model()->info()->tileId() == typeId)
            return object;
    }
    return nullptr;
}

// Null stands for three cases: no popup manager yet, nothing on show, or a current popup that is
// not a QLMPopup.
std::shared_ptr<ui::QLMPopup> currentPopup() {
    if (!QLMPopupManager::exists()) return nullptr;
    return std::dynamic_pointer_cast<ui::QLMPopup>(QLMPopupManager::instance().currentPopup());
}

}  // namespace

RootQuestHost::RootQuestHost(QLMStage& root, const popups::IRewardNames& names)
    : _root(root), _names(names) {}

RootQuestHost::~RootQuestHost() {
    reset();
}

// With no purchase in progress both pointers are already null and this does nothing, so offerScene
// and the destructor call it without asking first.
void RootQuestHost::reset() {
    // The purchase goes before the popup it runs over.
    _purchase.reset();
    _purchaseHost.reset();
}

// With no town HUD, or a HUD without its asset, the request is dropped and the caller is not told.
void RootQuestHost::raiseOnHud(QuestDetailsSelectEvent& request) {
    if (_root.isoHUD() && _root.isoHUD()->asset()) _root.isoHUD()->asset()->dispatchEvent(request);
}

std::shared_ptr<ui::QLMPopup> RootQuestHost::makeDetails(const std::string& questId) {
    auto* engine = _root.questEngine();
    if (!engine) return nullptr;
    auto details = std::make_shared<popups::QuestDetailsPopup>(*engine, _names, *this);
    if (details->initialize(questId)) return details;
    // A popup that could not be set up for this quest is disposed here, since the caller gets only
    // null and has nothing left to clean up.
    details->dispose();
    return nullptr;
}

bool RootQuestHost::fastClaim(const ui::QLMPopup& details) const {
    const auto* popup = dynamic_cast<const popups::QuestDetailsPopup*>(&details);
    return popup && popup->fastClaim();
}

// Null means that the icon hook has not been set or that the catalogue does not know the type.
std::unique_ptr<popups::TownObjectIcon> RootQuestHost::townObjectIcon(const std::string& typeId) {
    const auto& make = popups::ScreenNeighbours::instance().hooks.townObjectIcon;
    auto object = iso::TownObjectCatalogue::find(typeId);
    if (!make || !object) return nullptr;
    return make(*object);
}

// Three answers: no value for a scene the library does not know, false for a locked one, true for
// an unlocked one. A caller must not read the missing value as locked.
std::optional<bool> RootQuestHost::sceneUnlocked(const std::string& sceneId) {
    auto& scenes = data::SceneLibrary::instance();
    const auto* scene = scenes.getSceneById(sceneId);
    if (!scene) return std::nullopt;
    return scenes.isSceneUnlocked(*scene);
}

void RootQuestHost::offerScene(const std::string& sceneId, const std::string& taskId,
                               popups::QuestDetailsPopup& details) {
    const auto* scene = data::SceneLibrary::instance().getSceneById(sceneId);
    if (!scene) return;
    // An unknown scene has returned by now, so it leaves a running purchase alone; a known one
    // ends the earlier purchase before its popup is replaced.
    reset();
    // The details must already be owned by a shared pointer, or shared_from_this throws.
    _purchaseHost = std::static_pointer_cast<popups::QuestDetailsPopup>(details.shared_from_this());
    _purchase = std::make_unique<popups::SceneUnlockPurchase>(*_purchaseHost);
    std::weak_ptr<popups::QuestDetailsPopup> shown = _purchaseHost;
    // The purchase belongs to this host, which outlives it: its answer reaches the host only while
    // the purchase lives, and the route to the scene only while the details are still up.
    auto bought = [this, shown, taskId](const std::string& boughtId) {
        auto popup = shown.lock();
        // _purchaseHost keeps the popup object alive after it has closed, so a successful lock
        // does not prove that it is still up; isDisposed decides that.
        if (!popup || popup->isDisposed()) return;
        QuestDetailsSelectEvent request(QuestDetailsSelectEvent::TASK_GOTO_MAP, taskId, true);
        request.sceneID = boughtId;
        raiseOnHud(request);
    };
    // The roses list returns to the quest log, which the details stand over.
    _purchase->run(*scene, -1, std::move(bought), currentPopup());
}

bool RootQuestHost::beaconStands(const std::string& typeId) {
    auto& tiles = tarnwick::iso::IsoTileLibrary::instance();
    if (typeId.empty() || !tiles.hasTileInfo(typeId)) return false;
    auto info = tiles.getTileInfo(typeId);
    // The type must belong to the beacon subgroup as well as stand in the town, so another
    // building's id gives false even when that building is placed.
    if (!info || !info->belongsToSubgroup(iso::QLMIsoTileSubgroups::BEACON)) return false;
    return firstViewOf(_root, typeId) != nullptr;
}

// Looks the view up again, as the town may have changed since beaconStands was asked; with no such
// view left nothing happens.
void RootQuestHost::finishOrStaffBeacon(const std::string& typeId) {
    auto view = firstViewOf(_root, typeId);
    if (!view) return;
    if (view->isFullyStaffed())
        view->onCompleteBuildFromQuestMenu();
    else
        popups::StaffingPopup::open(std::move(view));
}

bool RootQuestHost::hasSocialId() {
    const auto* user = model::UserManager::instance().user();
    return user && !user->socialId.empty();
}

void RootQuestHost::offerSocialLogin() {
    _root.dispatchEventWith(QLMStage::FACEBOOK_LOGIN);
}

void RootQuestHost::disableCurrentPopup() {
    if (auto popup = currentPopup()) popup->disableButtons();
}

int RootQuestHost::roses() {
    const auto* user = model::UserManager::instance().user();
    return user ? user->premiumCurrency : 0;
}

// Only asks the server and hands back its error code. The price, the analytics and the roses list
// are separate calls, which the caller has to make in its own order.
void RootQuestHost::buyQuestAction(const std::string& taskId,
                                   std::function<void(const std::string& code)> answer) {
    services::DatabaseService::instance().call(
        "buyQuestAction",
        [answer = std::move(answer)](const rt::Value& result) {
            if (answer) answer(services::DatabaseService::errorCodeOf(result));
        },
        taskId);
}

void RootQuestHost::takeSkipPrice(int price) {
    model::UserManager::instance().handleQuestActionPurchase(price);
}

void RootQuestHost::trackSkip(const std::string& taskId, int price) {
    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.track({{"category", "Economy"}, {"action", "Skip Quest"}, {"label", taskId}, {"value", price}});
    analytics.setProperty({{"Last Event", "Skip Quest"}});
}

void RootQuestHost::showRoses() {
    // The popup is read before the list opens, because afterwards the current popup may be the
    // list itself. It is handed over as the list's way back and closed last.
    auto log = currentPopup();
    popups::ScreenNeighbours::instance().showPurchaseList(popups::PurchaseList::Roses, log);
    if (log) log->close();
}

}  // namespace qlm
