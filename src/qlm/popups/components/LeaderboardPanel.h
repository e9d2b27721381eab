// One entry of a scene's friends leaderboard: the friend's picture, the rank label ("1st - Ada",
// empty until the server's scores are in) and the score with thousands commas. A transparent
// rectangle over the entry lets a touch anywhere on it start a swipe of the list.
#pragma once

#include <memory>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/persist/QLMFriend.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/StageFacebookUserIcon.h"
#include "runtime/display/Quad.h"

namespace qlm::popups::components {

class LeaderboardPanel : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr std::string_view SYMBOL = "FriendsPanel";
    static constexpr std::string_view SYMBOL_ME = "FriendsPanelMe";

    explicit LeaderboardPanel(persist::QLMFriend friendRecord, bool isMe = false);
    ~LeaderboardPanel() override;

    long score() const { return _score; }
    void setScore(long score);
    const persist::QLMFriend& friendRecord() const { return _friend; }
    bool isMe() const { return _isMe; }
    ui::QLMTextField* playerText() const { return _playerText.get(); }
    ui::QLMTextField* scoreText() const { return _scoreText.get(); }
    ui::StageFacebookUserIcon* picture() const { return _profilePhoto.get(); }

    void onDispose() override;

private:
    persist::QLMFriend _friend;
    bool _isMe;
    long _score = 0;
    std::shared_ptr<ui::QLMTextField> _scoreText, _playerText;
    std::unique_ptr<ui::StageFacebookUserIcon> _profilePhoto;
    std::shared_ptr<rt::Quad> _invisibleHitQuad;
};

}  // namespace qlm::popups::components
