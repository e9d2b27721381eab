// The friends screen's three tabs: friends, messages and gifts, the count tag of the messages tab
// (every message that the library holds) and the marker that slides under the open tab. A press, or
// `setSubgroup`, moves the marker and raises the tab's FriendsSubgroupSelectEvent on the menu; the
// open tab pressed again raises its event again.
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups::components {

class FriendsSubgroupMenu : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr double MARKER_SECONDS = 0.2;

    explicit FriendsSubgroupMenu(std::shared_ptr<rt::DisplayObject> movie);
    ~FriendsSubgroupMenu() override;

    void updateRedTag();
    // "friends", "messages" or "gifts"; any other name does nothing.
    void setSubgroup(const std::string& name);

    ui::QLMButton* friendsButton() const { return _friendsBtn.get(); }
    ui::QLMButton* messagesButton() const { return _messagesBtn.get(); }
    ui::QLMButton* giftsButton() const { return _giftBtn.get(); }
    ui::QLMTextField* countText() const { return _countTxt.get(); }
    bool redTagShown() const;

    void onDispose() override;

private:
    void setSubgroupByButton(const ui::QLMButton* button);

    std::shared_ptr<ui::QLMButton> _friendsBtn, _messagesBtn, _giftBtn;
    std::shared_ptr<ui::QLMTextField> _friendsTxt, _messagesTxt, _giftTxt, _countTxt;
    std::shared_ptr<rt::DisplayObject> _redTag, _openTab;
};

}  // namespace qlm::popups::components
