// The friends' ranking strip of a scene on the entry and results screens: one entry per friend
// who plays and one for the player, scored at first from what the client knows (the player's
// stored mastery, or the score just earned when that is higher), then scored, sorted and labelled
// again from the server's "getSceneMasteriesOfFriendsByScene". A player without a social-network
// link sees a connect button instead (none during the tutorial); once the root announces the link
// the board builds itself. An answer that comes after the board is gone changes nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/ui/AnimPanelList.h"
#include "com/tarnwick/ui/AnimScrollBar.h"
#include "qlm/data/Scene.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/popups/components/LeaderboardPanel.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/amf/Value.h"
#include "runtime/events/LifeToken.h"

namespace qlm::popups::components {

class Leaderboard : public tarnwick::ui::AnimPanelList, public SceneLeaderboard {
public:
    Leaderboard(std::shared_ptr<rt::DisplayObject> listMovie, data::Scene scene,
                std::shared_ptr<rt::DisplayObject> cropAsset,
                std::shared_ptr<rt::DisplayObject> titleText = nullptr, long myScore = -1);
    ~Leaderboard() override;

    // "st", "nd", "rd" or "th" for a position counted from 1.
    static std::string ordinalSuffix(int position);

    void onGetMasteries(const rt::Value& answer);
    void disableButtons() override;
    void enableButtons() override;
    void onDispose() override;

    std::vector<LeaderboardPanel*> entries() const;
    ui::QLMButton* facebookButton() const { return _facebookBtn.get(); }
    ui::QLMTextField* facebookText() const { return _facebookText.get(); }
    ui::QLMTextField* header() const { return _leaderboardHeader.get(); }

private:
    void buildList();
    void retireConnectButton();
    void sortEntries(std::vector<std::shared_ptr<LeaderboardPanel>>& entries) const;

    long _myScore;
    data::Scene _scene;
    std::shared_ptr<rt::DisplayObject> _titleText, _scrollThumb;
    std::shared_ptr<ui::QLMTextField> _titleTextfield, _leaderboardHeader, _facebookText;
    std::shared_ptr<ui::QLMButton> _facebookBtn;
    std::shared_ptr<tarnwick::ui::AnimScrollBar> _bar;
    rt::Subscription _socialSub, _connectSub;
    rt::LifeToken _life;
};

}  // namespace qlm::popups::components
