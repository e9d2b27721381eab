// The friends screen: one full-screen popup with three tabs. The friends tab lists the guide
// character first and then the player's friends who play, each with a visit button (its
// VisitFriendEvent bubbles up through the screen's movie to whoever listens there); the messages
// tab lists the message centre's entries (up to 1000), filtered to all, gifts or requests, answered
// one by one or all at once; the gifts tab lists the items that may be given away, each sent to
// friends picked in the gift chooser.
//
// The two sorts of the friends tab order the player's own friends list, so the order stays for
// later screens; the direction belongs to the screen and starts ascending.
//
// Server answers ("getAllGiftItems", "sendGift") that arrive after the screen is gone change
// nothing. While a gift chooser or a currency list holds the screen it keeps its tab, list, filter
// and direction and shows them again when it comes back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/ui/AnimPanelList.h"
#include "com/tarnwick/ui/AnimScrollBar.h"
#include "qlm/persist/GiftItem.h"
#include "qlm/persist/QLMFriend.h"
#include "qlm/popups/components/FriendsPanel.h"
#include "qlm/popups/components/FriendsSubgroupMenu.h"
#include "qlm/popups/components/GiftPanel.h"
#include "qlm/popups/components/MessagePanel.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/ScaledTextButton.h"
#include "runtime/amf/Value.h"
#include "runtime/events/LifeToken.h"

namespace qlm::popups {

class GiftFriendSelectPopup;

namespace events {
class SendGiftEvent;
class FriendSelectPopupEvent;
}  // namespace events

class FriendsPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view FRIENDS = "friends";
    static constexpr std::string_view MESSAGES = "messages";
    static constexpr std::string_view GIFTS = "gifts";
    static constexpr std::string_view SYMBOL = "FriendsUI";
    static constexpr int MAX_FRIENDS = 4;
    static constexpr size_t MAX_MESSAGES = 1000;

    enum class Filter { All, Gifts, Requests };

    explicit FriendsPopup(std::string startPanel = std::string(FRIENDS));
    ~FriendsPopup() override;

    // The gift confirmation's text for the friends picked, in their order.
    static std::string giftSentText(const std::vector<persist::QLMFriend>& friends);

    void refreshMessages();
    void claimGifts();
    void showRequestsMessages();
    void showGiftsMessages();
    void showAllMessages();
    void sortByLevel();
    void sortAlphabetically();
    void sortByLastVisit() {}

    void onPopupShown() override;
    void onDispose() override;

    // What the screen shows, for its owner and tests.
    const std::string& currentTab() const { return _tab; }
    Filter filter() const { return _filter; }
    bool ascending() const { return _ascending; }
    const std::optional<std::vector<persist::GiftItem>>& giftItems() const { return _giftItems; }
    components::FriendsSubgroupMenu* menu() const { return _menu.get(); }
    tarnwick::ui::AnimPanelList* panelList() const { return _panelList.get(); }
    ui::QLMTextField* header() const { return _header.get(); }
    // A button by its child name ("LevelSortBtn", "Refresh_btn", ...), or nullptr.
    ui::QLMButton* button(std::string_view name) const;
    std::vector<components::FriendsPanel*> friendPanels() const;
    std::vector<components::MessagePanel*> messagePanels() const;
    std::vector<components::GiftPanel*> giftPanels() const;
    const std::shared_ptr<GiftFriendSelectPopup>& giftChooser() const { return _chooser; }

protected:
    void onSendGift(const events::SendGiftEvent& event);

private:
    struct Button {
        std::string name;
        std::shared_ptr<ui::ScaledTextButton> button;
    };

    void onAddedToStage();
    void openPurchaseList(bool roses);
    void refreshMessagePanels();
    void onItemsRetrieved(const rt::Value& answer);
    void showFriendsPanels();
    void showMessagesPanels();
    void showGiftPanels();
    void onMessageAccepted();
    void onFriendsSelectedForGift(const events::FriendSelectPopupEvent& event);
    void onFriendSelectClose();
    void giftsSent(const rt::Value& answer);
    void showButtons(std::initializer_list<std::string_view> shown);
    void setHeader(std::string_view key);
    void emptyList();
    void setFilter(Filter filter);

    std::string _startPanel;
    std::string _tab;
    std::shared_ptr<components::FriendsSubgroupMenu> _menu;
    std::shared_ptr<tarnwick::ui::AnimPanelList> _panelList;
    std::shared_ptr<tarnwick::ui::AnimScrollBar> _scrollBar;
    std::shared_ptr<ui::QLMTextField> _header;
    std::vector<Button> _buttons;
    std::optional<std::vector<persist::GiftItem>> _giftItems;
    Filter _filter = Filter::All;
    bool _ascending = true;
    bool _sortedByLevel = false;
    bool _sortedAlphabetically = false;
    std::vector<persist::QLMFriend> _giftReceivers;
    std::shared_ptr<GiftFriendSelectPopup> _chooser;
    rt::SubscriptionBag _panelSubs, _topBarSubs, _chooserSubs;
    rt::Subscription _stageSub, _giftSub;
    rt::LifeToken _life;
};

}  // namespace qlm::popups
