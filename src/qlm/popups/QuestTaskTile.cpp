/*
 * Builds one task's row and turns a press on go into a destination chosen by the task's type name.
 * The row itself changes no quest: skip is passed to the details popup, and go either raises a
 * selection request on the HUD or calls the popup's host directly. A request can close the details
 * and free this row in the middle of the call, so the go path keeps what it needs in locals and
 * checks that the row is still there before writing to it.
 */
#include "qlm/popups/QuestTaskTile.h"

#include <stdexcept>

#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/QuestDetailsPopup.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/quest/QLMAction.h"

namespace qlm::popups {

using events::QuestDetailsSelectEvent;
using tarnwick::ui::AnimButtonEvent;
using tarnwick::utils::Localization;

namespace {
std::shared_ptr<rt::DisplayObject> rowMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(std::string(QuestConversationPopup::LIBRARY),
                                                   std::string(QuestTaskTile::SYMBOL));
    // This runs while the base class is being constructed, so a missing library throws before the
    // row has any members or subscriptions to undo.
    if (!movie) throw std::logic_error("[QuestTaskTile] the town HUD library is not loaded");
    return movie;
}

std::string detailIcon(const quest::QLMAction& task) {
    // A task without the element yields an empty string, since pugixml's child_value returns ""
    // rather than null.
    std::string icon = task.actionXml().child_value("detail_icon");
    return icon.starts_with("quest_") ? icon.substr(6) : icon;
}
}  // namespace

QuestTaskTile::QuestTaskTile(quest::QLMAction& task, QuestDetailsPopup& details)
    : QLMAssetWrapper(rowMovie()), _task(&task), _details(&details) {
    auto& loc = Localization::instance();
    bool done = task.completed();
    ui::QLMTextField::Style style;
    style.outline = false;
    _taskTxt = ui::QLMTextField::create(child("QuestTaskText"), loc.getString(task.details()), style);
    // The text is fixed here; a task that moves on later needs a new row to show it.
    _statusTxt = ui::QLMTextField::create(
        child("QuestStatusText"), done ? loc.getString("QUESTS_COMPLETED") : task.getProgressString(), style);
    if (auto check = child("CompleteCheck")) {
        // The check also stops taking touches while hidden.
        check->setVisible(done);
        check->setTouchable(done);
    }
    if (auto frame = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child("MiniRewardFrame"))) {
        std::string icon = detailIcon(task);
        // The icons are matched by child name, so with no match the whole frame stays empty.
        for (const auto& c : frame->children()) c->setVisible(c->name() == icon);
    }
    if (auto skip = child("Skip_btn")) {
        _skipBtn = std::make_unique<ui::ScaledTextButton>(skip, loc.getString("QUESTS_SKIP"));
        // The buttons of a finished task are still created, just hidden, so the accessors do not
        // depend on completion.
        skip->setVisible(!done);
        _subs +=
            _skipBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onSkipClick(); });
    }
    if (auto go = child("Go_btn")) {
        _goBtn = std::make_unique<ui::ScaledTextButton>(go, loc.getString("QUESTS_GO"));
        go->setVisible(!done);
        _subs += _goBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onGoClick(); });
    }
}

QuestTaskTile::~QuestTaskTile() = default;

void QuestTaskTile::onSkipClick() {
    _details->askAboutSkip(*_task);
}

void QuestTaskTile::onGoClick() {
    // Once a press has sent the player away, further presses are ignored and cannot raise the
    // request twice.
    if (!_goAnswers) return;
    // Most ways close the details, and the details free their rows.
    auto alive = watch();
    bool answers = route();
    // The answer waits in a local because storing it in a freed row would write to dead memory.
    if (!alive.ended()) _goAnswers = answers;
}

void QuestTaskTile::raise(std::string_view type, std::optional<std::string> sceneID,
                          std::optional<std::string> isoID) {
    // The request carries the task's id, with the scene and town-object ids left empty unless the
    // route supplies them.
    QuestDetailsSelectEvent request(type, _task->id(), true);
    request.sceneID = std::move(sceneID);
    request.isoID = std::move(isoID);
    _details->host().raiseOnHud(request);
}

// Returns false where the player is being sent elsewhere and true where the button must stay
// usable, as after an offer the player may decline. Type names without a branch end at the plain
// town request.
bool QuestTaskTile::route() {
    auto& host = _details->host();
    std::string type = _task->typeName();
    std::string object = _task->object().value_or("");
    if (type == "ChapterMasteryAction") {
        raise(QuestDetailsSelectEvent::TASK_GOTO_MAP);
        return false;
    }
    if (type == "CompleteSceneAction" || type == "SceneMasteryAction" || type == "StartSceneAction") {
        // Three outcomes: true goes to the map, false offers the scene, and no value does nothing
        // but leave the button answering.
        auto unlocked = host.sceneUnlocked(object);
        if (unlocked.value_or(false)) {
            raise(QuestDetailsSelectEvent::TASK_GOTO_MAP, object);
            return false;
        }
        if (unlocked) host.offerScene(object, _task->id(), *_details);
        return true;
    }
    bool builds = type == "BuildAction" || type == "BuildSubgroupAction" || type == "BuildTileAction";
    // This has to come before the store branch, which would otherwise catch the same build types
    // and send the player to buy something already standing.
    if (builds && host.beaconStands(object)) {
        raise(QuestDetailsSelectEvent::TASK_GOTO_ISO, std::nullopt, object);
        // The raise above may have freed the row, so this uses the local host and object rather
        // than members.
        host.finishOrStaffBeacon(object);
        return true;
    }
    if (builds || type == "PlaceTileAction") {
        raise(QuestDetailsSelectEvent::TASK_GOTO_STORE, std::nullopt, object);
        return false;
    }
    if (type == "VisitNeighborAction" || type == "WinVersusChallengeAction") {
        // Without a social id there are no friends to go to, so login is offered and go can be
        // pressed again afterwards.
        if (!host.hasSocialId()) {
            host.offerSocialLogin();
            return true;
        }
        raise(QuestDetailsSelectEvent::TASK_GOTO_FRIENDS);
        host.disableCurrentPopup();
        return false;
    }
    raise(QuestDetailsSelectEvent::TASK_GOTO_ISO);
    return false;
}

void QuestTaskTile::disableButtons() {
    // Either button may be null when the symbol lacks its child, hence the check in the loop.
    for (auto* b : {_skipBtn.get(), _goBtn.get()})
        if (b) b->disable();
}

void QuestTaskTile::enableButtons() {
    for (auto* b : {_skipBtn.get(), _goBtn.get()})
        if (b) b->enable();
}

void QuestTaskTile::onDispose() {
    for (auto* b : {_skipBtn.get(), _goBtn.get()})
        if (b) b->disposeButtonButNotAsset();
    _taskTxt.reset();
    _statusTxt.reset();
    QLMAssetWrapper::onDispose();
}

}  // namespace qlm::popups
