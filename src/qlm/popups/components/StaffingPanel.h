// One staff position of a beacon's staffing popup: open (its title alone), taken by a friend (the
// title, the friend's name and picture) or hired (the title and "hired", with the art's own
// picture).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "qlm/QLMAssetWrapper.h"
#include "qlm/persist/QLMFriend.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/StageFacebookUserIcon.h"

namespace qlm::popups::components {

class StaffingPanel : public QLMAssetWrapper {
public:
    static constexpr std::string_view SYMBOL = "StaffingBoard";
    enum class State { Open, Friend, Hired };

    // The position's title is the localised text of its key.
    explicit StaffingPanel(const std::string& titleKey);
    ~StaffingPanel() override;

    // A friend record without a picture address (or none at all: a helper the player's friend
    // list does not know) shows its name, or the title alone, and no picture.
    void setFriendImage(const std::optional<persist::QLMFriend>& friendRecord);
    void setBought();
    void setOpen();
    void onDispose() override;

    State state() const { return _state; }
    const std::string& title() const { return _title; }
    ui::QLMTextField* titleText() const { return _titleTxt.get(); }
    ui::StageFacebookUserIcon* picture() const { return _picture.get(); }
    int position = 0;

private:
    void showTitle(const std::string& text, bool grow);

    std::string _title;
    State _state = State::Open;
    std::shared_ptr<ui::QLMTextField> _titleTxt;
    std::unique_ptr<ui::StageFacebookUserIcon> _picture;
};

}  // namespace qlm::popups::components
