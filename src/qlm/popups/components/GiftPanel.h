// One item that the player may give away, on the friends screen's gifts tab: its name, the give
// text, its icon and a send button, which raises SendGiftEvent from the panel's movie, bubbling.
#pragma once

#include <memory>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/persist/GiftItem.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups::components {

class GiftPanel : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr std::string_view SYMBOL = "FriendPanel";

    explicit GiftPanel(persist::GiftItem giftItem);
    ~GiftPanel() override;

    const persist::GiftItem& giftItem() const { return _gift; }
    ui::QLMTextField* nameText() const { return _nameTxt.get(); }
    ui::QLMTextField* giveText() const { return _giveTxt.get(); }
    ui::QLMButton* sendButton() const { return _sendBtn.get(); }

    void onDispose() override;

private:
    void onSendClicked();

    persist::GiftItem _gift;
    std::shared_ptr<ui::QLMTextField> _nameTxt, _giveTxt;
    std::shared_ptr<ui::QLMButton> _sendBtn;
};

}  // namespace qlm::popups::components
