// The friend chooser: a full-screen popup with a tab for the friends who play and one for all the
// player's social-network friends, a paged list of ticked friends (5 rows by 2 a page), select all
// and Done, which announces the ticked friends with FRIENDS_SELECTED (the chooser stays open; its
// listener closes it). It keeps the popup that opened it alive and shows it again when it closes.
//
// A chooser is made through `create`: the first fill of the players tab is a call of the derived
// chooser's own `showQLMFriendPanels`, run once the object is whole.
//
// Friends are left out by social id, compared as text: ids beyond 2^53 do not survive a double.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/tarnwick/ui/AnimPanelList.h"
#include "qlm/persist/QLMFriend.h"
#include "qlm/popups/components/FriendSelectPanel.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/amf/Value.h"
#include "runtime/events/LifeToken.h"

namespace qlm::popups {

class FriendSelectPopup : public ui::QLMPopup {
protected:
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr std::string_view SYMBOL = "FriendSelect";
    static constexpr int ROWS = 5;
    static constexpr int COLUMNS = 2;
    static constexpr double TAB_SECONDS = 0.25;
    // The social ids of friends to leave out.
    using Exclusion = std::vector<std::string>;

    static std::shared_ptr<FriendSelectPopup> create(std::shared_ptr<ui::QLMPopup> calling = nullptr);
    FriendSelectPopup(Key, std::shared_ptr<ui::QLMPopup> calling);
    ~FriendSelectPopup() override;

    // The ids of a server's list as text: texts as they stand, whole numbers only where a double
    // holds them exactly; anything else names nobody.
    static Exclusion exclusionFrom(const rt::Value& list);
    static bool excluded(const Exclusion* exclusion, const std::string& socialId);

    void onPopupShown() override;
    void close() override;
    void onDispose() override;

    const std::shared_ptr<ui::QLMPopup>& callingPopup() const { return _calling; }
    ui::QLMTextField* noFriendsTxt() const { return _noFriendsTxt.get(); }
    ui::QLMTextField* header() const { return _header.get(); }
    ui::QLMButton* doneBtn() const { return _doneBtn.get(); }
    ui::QLMButton* selectAllBtn() const { return _selectAllBtn.get(); }
    ui::QLMButton* playingTab() const { return _playingTab.get(); }
    ui::QLMButton* allFriendsTab() const { return _allFriendsTab.get(); }
    tarnwick::ui::AnimPanelList* panelList() const { return _panelList.get(); }
    std::vector<components::FriendSelectPanel*> panels() const;
    bool doneVisible() const;

protected:
    template <class T, class... A>
    static std::shared_ptr<T> build(A&&... args) {
        auto chooser = std::make_shared<T>(Key{}, std::forward<A>(args)...);
        chooser->start();
        return chooser;
    }

    virtual void showQLMFriendPanels(const Exclusion* exclusion = nullptr);
    virtual void showAllFriendPanels(const Exclusion* exclusion = nullptr);
    void updateDoneStatus();
    int getNumChecked() const;
    void onSelectAllClick();
    virtual void onDoneClick();
    void setNoFriendsText(const std::string& key);
    void setHeaderText(const std::string& key);
    // Asks the game server for the friends to leave out; a good answer is held and fills the
    // players tab, any other leaves the chooser as it is.
    void fetchExclusion(const std::string& operation);
    // A deferred answer's guard: alive while the chooser is.
    rt::LifeToken::Weak life() const { return _life.weak(); }

    std::shared_ptr<ui::QLMTextField> _header;
    // The list of friends to leave out, once the game server gave it.
    std::optional<Exclusion> _held;

private:
    void start();
    void showPlayingQLM();
    void showAllFriends();
    void moveMarkerTo(const ui::QLMButton* tab);
    void onAddedToStage();
    void openPurchaseList(bool roses);
    void fill(const std::vector<persist::QLMFriend>& friends, const Exclusion* exclusion);
    void emptyList();
    void setDoneVisible(bool on);

    std::shared_ptr<ui::QLMPopup> _calling;
    std::shared_ptr<ui::QLMButton> _playingTab, _allFriendsTab, _doneBtn, _selectAllBtn, _left, _right;
    std::shared_ptr<ui::QLMTextField> _playingLabel, _allLabel, _noFriendsTxt;
    std::shared_ptr<rt::DisplayObject> _marker;
    std::shared_ptr<tarnwick::ui::AnimPanelList> _panelList;
    std::vector<std::shared_ptr<components::FriendSelectPanel>> _panels;
    rt::SubscriptionBag _panelSubs, _topBarSubs;
    rt::Subscription _stageSub;
    rt::LifeToken _life;
};

}  // namespace qlm::popups
