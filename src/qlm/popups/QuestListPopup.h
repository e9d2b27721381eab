// The quest log behind the town HUD's quest book: the open quests of the story, then the locked
// quests of the current chapter, in a scrolling list; the chapter's progress line and fill and
// the landmark its last quest gives. A row begins a quest (its intro over its details), opens its
// details, or claims it; claims go to the root as a request on the town HUD. Built on the town
// HUD library's "QuestUI".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/ui/AnimPanelList.h"
#include "com/tarnwick/ui/AnimScrollBar.h"
#include "qlm/popups/QuestListTile.h"
#include "qlm/popups/QuestLogRows.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::quest {
class QLMQuestEngine;
}

namespace qlm::popups {

namespace events {
class QuestDetailsSelectEvent;
}

class IRewardNames;

// What the quest screens ask of the screens around them: the town HUD on which the root hears
// their requests, the details popup of a quest, and the landmark's town-object icon.
class QuestScreenHost {
public:
    virtual ~QuestScreenHost() = default;
    // Dispatches the request on the town HUD.
    virtual void raiseOnHud(events::QuestDetailsSelectEvent& request) = 0;
    // The details popup filled for the quest, or none; `fastClaim` reads its flag once it closed.
    virtual std::shared_ptr<ui::QLMPopup> makeDetails(const std::string& questId) = 0;
    virtual bool fastClaim(const ui::QLMPopup& details) const = 0;
    // The town-object icon of a type, or none.
    virtual std::unique_ptr<TownObjectIcon> townObjectIcon(const std::string& typeId) = 0;
};

class QuestListPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "QuestUI";
    static constexpr float FILL_WIDTH = 199;

    // The engine, the names and the host outlive the popup.
    QuestListPopup(quest::QLMQuestEngine& engine, const IRewardNames& names, QuestScreenHost& host);
    ~QuestListPopup() override;

    // Rebuilds the rows from the engine's enabled quests and the chapter's locked ones.
    void makeQuestTiles();
    void disableButtons() override;
    void enableButtons() override;
    tarnwick::ui::AnimButton* getButton(std::string_view name) override;
    void onDispose() override;

    const std::vector<std::shared_ptr<QuestListTile>>& rows() const { return _rows; }
    tarnwick::ui::AnimPanelList* list() const { return _list.get(); }
    tarnwick::ui::AnimScrollBar* scrollBar() const { return _scrollBar.get(); }
    const ChapterProgress& progress() const { return _progress; }
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMTextField* chapterTxt() const { return _chapterTxt.get(); }
    ui::QLMTextField* emptyTxt() const { return _emptyTxt.get(); }
    const std::shared_ptr<rt::DisplayObject>& fill() const { return _fill; }
    TownObjectIcon* landmarkIcon() const { return _landmark.get(); }
    // The details popup that is open, if any.
    const std::shared_ptr<ui::QLMPopup>& details() const { return _details; }

private:
    void buildChapterProgress();
    void onQuestTileClicked(QuestListTile& row);
    void onLockedTileClicked();
    void openDetails(const std::string& questId);
    void returnFromDetails();
    void claim(const std::string& questId, bool withSound);

    quest::QLMQuestEngine* _engine;
    const IRewardNames* _names;
    QuestScreenHost* _host;
    ChapterProgress _progress;
    std::unique_ptr<ui::QLMButton> _closeBtn;
    std::shared_ptr<ui::QLMTextField> _headerTxt, _chapterTxt, _emptyTxt;
    std::shared_ptr<rt::DisplayObject> _fill, _fadeLayer;
    std::unique_ptr<TownObjectIcon> _landmark;
    std::shared_ptr<tarnwick::ui::AnimPanelList> _list;
    std::shared_ptr<tarnwick::ui::AnimScrollBar> _scrollBar;
    std::vector<std::shared_ptr<QuestListTile>> _rows;
    std::shared_ptr<ui::QLMPopup> _details;
    std::string _detailsQuest;
    rt::Subscription _detailsClosed;
};

}  // namespace qlm::popups
