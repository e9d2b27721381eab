// One friend on the friends screen's friends tab: name, level, the visit text and button, and the
// friend's picture (the guide character shows its portrait from the art instead, with no download).
// The visit button raises VisitFriendEvent from the panel's movie, bubbling.
#pragma once

#include <memory>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/persist/QLMFriend.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/StageFacebookUserIcon.h"

namespace qlm::popups::components {

class FriendsPanel : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr std::string_view SYMBOL = "FriendPanel";

    explicit FriendsPanel(persist::QLMFriend friendRecord);
    ~FriendsPanel() override;

    const persist::QLMFriend& friendRecord() const { return _friend; }
    ui::QLMTextField* nameText() const { return _nameTxt.get(); }
    ui::QLMTextField* levelText() const { return _levelTxt.get(); }
    ui::QLMTextField* visitText() const { return _visitTxt.get(); }
    ui::QLMButton* visitButton() const { return _visitBtn.get(); }
    ui::StageFacebookUserIcon* picture() const { return _picture.get(); }
    bool isGuide() const;

    void onDispose() override;

private:
    void onVisitClick();

    persist::QLMFriend _friend;
    std::shared_ptr<ui::QLMTextField> _nameTxt, _levelTxt, _visitTxt;
    std::shared_ptr<ui::QLMButton> _visitBtn;
    std::unique_ptr<ui::StageFacebookUserIcon> _picture;
};

}  // namespace qlm::popups::components
