/*
 * Builds the scrolling quest log from the engine's state and routes each row click to an intro, a
 * details popup, a claim or a locked notice. Rows are snapshots: they are not updated in place but
 * rebuilt by makeQuestTiles(), at construction and on return from the details. One details popup
 * is tracked at a time, and its close event leads either to that rebuild or straight to a claim. A
 * claim closes the log first and then raises a request through the host.
 */
#include "qlm/popups/QuestListPopup.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/events/QuestDetailsSelectEvent.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/ui/GenericSmallPopup.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPopupEvent;
using tarnwick::utils::Localization;

namespace {
std::shared_ptr<rt::DisplayObject> logMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(std::string(QuestConversationPopup::LIBRARY),
                                                   std::string(QuestListPopup::SYMBOL));
    if (!movie) throw std::logic_error("[QuestListPopup] the town HUD library is not loaded");
    return movie;
}

std::shared_ptr<rt::DisplayObject> part(const rt::DisplayObject& movie, std::string_view name) {
    return tarnwick::core::AnimMovieWrapper::findChild(movie, std::string(name));
}

// The comparison is exact, case included; for other version strings touch scrolling stays off.
bool touchScrolls() {
    std::string v = ScreenNeighbours::instance().version();
    return v == "IOS" || v == "ANDROID" || v == "AMAZON";
}
}  // namespace

QuestListPopup::QuestListPopup(quest::QLMQuestEngine& engine, const IRewardNames& names,
                               QuestScreenHost& host)
    : QLMPopup(logMovie(), std::nullopt, 1, false), _engine(&engine), _names(&names), _host(&host) {
    const auto& m = *asset();
    _fadeLayer = spreadFadeLayer(m);
    if (auto closeMovie = part(m, "CloseButton")) {
        _closeBtn = std::make_unique<ui::QLMButton>(closeMovie);
        _subs += _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
    ui::QLMTextField::Style style;
    style.outline = false;
    style.hAlign = rt::HAlign::Center;
    _headerTxt = ui::QLMTextField::create(part(m, "QuestsHeader"),
                                          Localization::instance().getString("QUESTS_QUESTS"), style);
    buildChapterProgress();

    auto listMovie = part(m, "ScrollContainer");
    // The list cannot be built without its container, so this part is required, while the clip
    // area, scrollbar and close button are optional.
    if (!listMovie) throw std::logic_error("[QuestListPopup] the art has no \"ScrollContainer\"");
    auto clip = part(m, "ScrollContainerClipRect");
    // Four rows to a page, each 0.75 of a row below the one before.
    _list =
        std::make_shared<tarnwick::ui::AnimPanelList>(listMovie, 4, 1, true, clip != nullptr, 0, -0.25, clip);
    _list->setTouchScrollEnabled(touchScrolls());
    if (auto thumb = part(m, "Scrollbar")) {
        if (auto* c = container()) c->addChild(thumb);  // in front of the rows
        rt::Rect bounds = listMovie->getBounds(listMovie->parent());
        if (clip) bounds = clip->getBounds(clip->parent());
        // The thumb's travel is shortened by half its height at both ends. For an area from y 100
        // with height 400 and a thumb of 40, the limits are 120 and 480.
        float half = thumb->height() / 2;
        _scrollBar = std::make_shared<tarnwick::ui::AnimScrollBar>(thumb, bounds.y + half,
                                                                   bounds.y + bounds.height - half);
        _list->setScrollBar(_scrollBar);
    }
    // Comes after the list is built, because makeQuestTiles() fills _list and reads its position
    // for the empty-log text.
    makeQuestTiles();
}

QuestListPopup::~QuestListPopup() = default;

// Runs once, from the constructor, so the progress line does not follow later row rebuilds. A fill
// of 0.5 gives a bar 99.5 wide.
void QuestListPopup::buildChapterProgress() {
    const auto& m = *asset();
    _progress = QuestLogRows::chapterProgress(*_engine, *_names);
    _fill = part(m, "QuestProgressBarFill");
    if (_fill) {
        // Grows from its left edge: the art's fill has its pivot there.
        _fill->setWidth(static_cast<float>(FILL_WIDTH * _progress.fill));
    }
    ui::QLMTextField::Style style;
    style.outline = false;
    _chapterTxt = ui::QLMTextField::create(part(m, "QuestRewardText"), _progress.text, style);
    auto frame = part(m, "RewardIcon");
    // On these early returns the art's own frame stays visible; it is hidden only once a landmark
    // icon is there to replace it.
    if (!frame || !_progress.showsLandmark) return;
    _landmark = _host->townObjectIcon(_progress.landmark);
    if (!_landmark) return;
    auto icon = _landmark->display();
    rt::Rect f = frame->getBounds(frame->parent());
    frame->setVisible(false);
    rt::Rect own = icon->getBounds(icon.get());
    // Guards the divisions below: an icon with no extent is added unscaled and unplaced.
    if (own.width > 0 && own.height > 0) {
        // The smaller ratio keeps the icon's proportions and fits it inside the frame. A 120 by 80
        // icon in a 60 by 60 frame gets min(0.5, 0.75) = 0.5 and becomes 60 by 40.
        float scale = std::min(f.width / own.width, f.height / own.height);
        icon->setScale(scale);
        own = icon->getBounds(icon.get());
        // Puts centre on centre. The icon's bounds are in its own unscaled space, hence the
        // factor, and own.x and own.y allow for art whose origin is not its top-left corner. With
        // the frame at (10, 20) and the icon's bounds starting at (0, 0), the example lands at
        // (10, 30).
        icon->setPosition(f.x + f.width / 2 - (own.x + own.width / 2) * scale,
                          f.y + f.height / 2 - (own.y + own.height / 2) * scale);
    }
    icon->setTouchable(false);
    if (auto* c = container()) c->addChild(icon);
}

// Empties the list and returns it to the top before refilling, open quests first and locked ones
// after. Both the list and _rows share ownership of the tiles, so both are cleared.
void QuestListPopup::makeQuestTiles() {
    _list->removePanels();
    _rows.clear();
    _list->setScrollRatio(0);
    std::vector<tarnwick::ui::AnimPanelList::Panel> panels;
    size_t open = 0;
    for (const auto& action : _engine->enabledQuests()) {
        auto* quest = dynamic_cast<quest::QLMQuestAction*>(action.get());
        if (!quest) continue;
        auto row = std::make_shared<QuestListTile>(*quest, true);
        // The asset's name carries the quest id: onQuestTileClicked() reads it back from there.
        row->asset()->setName(quest->id());
        row->setOnClickListener([this](QuestListTile& t) { onQuestTileClicked(t); });
        // Claim button and row share one handler, which decides from the quest's state what the
        // click means.
        row->setOnClaimListener([this](QuestListTile& t) { onQuestTileClicked(t); });
        ++open;
        _rows.push_back(row);
        panels.push_back(row);
    }
    for (auto* quest : _engine->notEnabledOnCurrentChapter()) {
        auto row = std::make_shared<QuestListTile>(*quest, false);
        row->asset()->setName(quest->id());
        row->setOnClickListener([this](QuestListTile&) { onLockedTileClicked(); });
        _rows.push_back(row);
        panels.push_back(row);
    }
    _list->addPanelsFromVector(panels, true);
    // Locked rows do not count as open, so 0 open and 3 locked quests still show the text. Testing
    // _emptyTxt keeps a rebuild from adding a second one.
    if (open > 0 || _emptyTxt) return;
    ui::QLMTextField::Style style;
    style.outline = false;
    style.hAlign = rt::HAlign::Center;
    _emptyTxt =
        ui::QLMTextField::create(nullptr, Localization::instance().getString("QUESTS_NO_QUESTS"), style);
    // With no placeholder to take a box from, size and position are set by hand.
    _emptyTxt->setSize(400, 300);
    _emptyTxt->setPosition(_list->asset()->x(), _list->asset()->y());
    _emptyTxt->setTouchable(false);
    if (auto* c = container()) c->addChild(_emptyTxt);
}

// An unfinished intro comes first, even on a row that could be claimed. It is executed before the
// details open, so it stays executed if the host supplies no popup. The conversation lies over the
// details, not over the log, and is left out when it has no pages to show for the quest.
void QuestListPopup::onQuestTileClicked(QuestListTile& row) {
    std::string questId = row.asset()->name();
    auto* intro = _engine->getQuestIntroByID(questId);
    if (intro && !intro->completed()) {
        intro->execute();
        openDetails(questId);
        if (!_details) return;
        auto conversation = std::make_shared<QuestConversationPopup>(*_engine, *_names);
        if (conversation->initialize(questId)) _details->addOverlay(conversation);
        return;
    }
    if (row.state().claims) {
        claim(questId, true);
        return;
    }
    openDetails(questId);
}

void QuestListPopup::claim(const std::string& questId, bool withSound) {
    // Nothing of the log is touched once it is closed.
    auto* host = _host;
    close();
    auto& sounds = tarnwick::sound::SoundManager::instance();
    // A row click asks for the sound, a fast claim from the details does not; an unregistered
    // sound is skipped and the claim goes on.
    if (withSound && sounds.isSoundRegistered("QUEST_COMPLETED")) sounds.playSfx("QUEST_COMPLETED");
    // The request is a local object and ends with this call, so whoever receives it must not keep
    // a reference to it.
    events::QuestDetailsSelectEvent request(events::QuestDetailsSelectEvent::SUBGROUP_CLAIM, questId, true);
    host->raiseOnHud(request);
}

void QuestListPopup::openDetails(const std::string& questId) {
    auto details = _host->makeDetails(questId);
    if (!details) return;
    _details = details;
    _detailsQuest = questId;
    std::weak_ptr<ui::QLMPopup> weakDetails = details;
    // The listener compares the popup that closed with the one now tracked, so a late close of a
    // replaced popup does not end the current one. The weak pointer keeps the popup from owning
    // itself through its listener.
    _detailsClosed = details->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, weakDetails](rt::Event&) {
        if (weakDetails.lock() == _details) returnFromDetails();
    });
    addOverlay(details);
}

void QuestListPopup::returnFromDetails() {
    // Moving clears _details, so the log counts as having no open details, while the local pointer
    // keeps the popup alive until its flag is read.
    auto details = std::move(_details);
    _detailsClosed = {};
    if (details && _host->fastClaim(*details)) {
        claim(_detailsQuest, false);
        return;
    }
    // Tasks may have been completed in the details, so the row states are computed afresh.
    makeQuestTiles();
}

// Purely a notice: it has no price, its choice is not listened to, and the quest is unchanged.
void QuestListPopup::onLockedTileClicked() {
    auto& loc = Localization::instance();
    auto notice =
        std::make_shared<ui::GenericSmallPopup>(loc.getString("LOCKED"), loc.getString("QUESTS_LOCKED"),
                                                loc.getString("CONTINUE"), std::nullopt, "Gold", 8);
    addOverlay(notice);
}

void QuestListPopup::disableButtons() {
    QLMPopup::disableButtons();
    if (_closeBtn) _closeBtn->disable();
    for (auto& row : _rows) row->disableButtons();
}

void QuestListPopup::enableButtons() {
    QLMPopup::enableButtons();
    if (_closeBtn) _closeBtn->enable();
    for (auto& row : _rows) row->enableButtons();
}

// Names known to the base class win. "quests" and "reward" mean the first row, which is a locked
// one when no quest is open, and give null when there are no rows.
tarnwick::ui::AnimButton* QuestListPopup::getButton(std::string_view name) {
    if (auto* b = QLMPopup::getButton(name)) return b;
    if (name == "closeBtn") return _closeBtn.get();
    if (_rows.empty()) return nullptr;
    auto& first = *_rows.front();
    if (name == "quests") return first.questRollover();
    if (name == "reward") {
        // Adding the row again to its own parent moves it in front of the other rows, so asking
        // for this button also changes the drawing order.
        if (auto* parent = first.asset()->parent()) parent->addChild(first.asset());
        return first.rewardButton();
    }
    return nullptr;
}

// The details listener is dropped first, so a close during teardown cannot rebuild rows in a dying
// list. The list is disposed while _rows still holds the tiles, and the base class goes last.
void QuestListPopup::onDispose() {
    _detailsClosed = {};
    if (_emptyTxt) _emptyTxt->removeFromParent();
    _emptyTxt.reset();
    if (_closeBtn) _closeBtn->dispose();
    _closeBtn.reset();
    if (_landmark) _landmark->dispose();
    _landmark.reset();
    if (_scrollBar) _scrollBar->dispose();
    if (_list) _list->dispose();
    _rows.clear();
    _headerTxt.reset();
    _chapterTxt.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
