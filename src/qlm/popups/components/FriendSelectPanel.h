// One friend of a friend chooser: picture, name, level and a tick that a touch flips. The texts and
// the picture exist only while the panel is visible (the panel list shows the pages around the
// current one); the tick survives.
#pragma once

#include <memory>
#include <string_view>

#include "qlm/persist/QLMFriend.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/StageFacebookUserIcon.h"

namespace qlm::popups::components {

class FriendSelectPanel : public ui::QLMButton {
public:
    static constexpr std::string_view SYMBOL = "FriendsPanel";

    explicit FriendSelectPanel(persist::QLMFriend friendRecord);
    ~FriendSelectPanel() override;

    const persist::QLMFriend& friendRecord() const { return _friend; }
    bool selected() const { return _selected; }
    void setSelected(bool on);

    bool visible() const override { return _visible; }
    void setVisible(bool on) override;

    ui::QLMTextField* nameText() const { return _nameTxt.get(); }
    ui::QLMTextField* levelText() const { return _levelTxt.get(); }
    ui::StageFacebookUserIcon* picture() const { return _picture.get(); }

    void onDispose() override;

private:
    void showUser();
    void hideUser();
    void onPanelClick();

    persist::QLMFriend _friend;
    bool _selected = false;
    bool _visible = true;
    std::shared_ptr<ui::QLMTextField> _nameTxt, _levelTxt;
    std::unique_ptr<ui::StageFacebookUserIcon> _picture;
};

}  // namespace qlm::popups::components
