/*
 * Builds a tabbed screen whose friends, messages and gifts share one scrolling panel list. A tab
 * change or sort empties that list and fills it again from the user's friends, the message library
 * or the gift items fetched from the server. Sending a gift opens a friend chooser over a closed
 * but still living screen; the picked friends go to the server, and a good answer brings up a
 * confirmation overlay. Server answers arrive later, so their callbacks test a life token first.
 * Subscriptions are grouped by lifetime: screen, panels, top bar and chooser.
 */
#include "qlm/popups/FriendsPopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/model/FakeQLMFriend.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/GiftFriendSelectPopup.h"
#include "qlm/popups/PurchasePopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/events/FriendSelectPopupEvent.h"
#include "qlm/popups/events/FriendsSubgroupSelectEvent.h"
#include "qlm/popups/events/MessageResponseEvent.h"
#include "qlm/popups/events/SendGiftEvent.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"
#include "runtime/amf/RecordType.h"

namespace qlm::popups {

using data::MessageTypes;
using events::FriendsSubgroupSelectEvent;
using tarnwick::ui::AnimButtonEvent;

namespace {

// Runs as the argument of the base constructor, so a missing library throws before any member of
// the screen exists.
std::shared_ptr<rt::DisplayObject> screenMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, FriendsPopup::SYMBOL);
    if (!movie) throw std::logic_error("[FriendsPopup] the town HUD library is not loaded");
    return movie;
}

tarnwick::utils::Localization& loc() {
    return tarnwick::utils::Localization::instance();
}

bool mobile(const std::string& target) {
    return target == "IOS" || target == "ANDROID" || target == "AMAZON";
}

constexpr std::string_view SORT_BUTTONS[] = {"LevelSortBtn", "AlphabeticSortBtn"};
constexpr std::string_view MESSAGE_BUTTONS[] = {"Refresh_btn", "ClaimGifts_Btn", "Requests_btn", "Gifts_btn",
                                                "ViewAll_Btn"};

// Picks out the panels of one type, since the same list holds a different type on each tab. The
// pointers don't own the panels, so don't keep them past the next refill. A null list gives an
// empty result.
template <class T>
std::vector<T*> panelsOf(const tarnwick::ui::AnimPanelList* list) {
    std::vector<T*> out;
    if (list)
        for (auto& p : list->panels())
            if (auto* panel = dynamic_cast<T*>(p.get())) out.push_back(panel);
    return out;
}

}  // namespace

// The parts of the movie are optional: one that isn't found is skipped here, and later code tests
// the matching member for null. The widgets must be built before showFriendsPanels runs at the
// end, because it uses the list, the buttons and the header.
FriendsPopup::FriendsPopup(std::string startPanel)
    : QLMPopup(screenMovie()), _startPanel(std::move(startPanel)) {
    background = std::string(ui::QLMPopupManager::BACKGROUND);
    topbarId = std::string(ui::QLMPopupManager::BUILD_TOP);
    const auto& m = *asset();
    auto part = [&m](std::string_view name) { return tarnwick::core::AnimMovieWrapper::findChild(m, name); };

    if (auto categories = part("FriendsPopupCategories")) {
        _menu = std::make_shared<components::FriendsSubgroupMenu>(categories);
        _subs += _menu->addEventListener(FriendsSubgroupSelectEvent::FRIENDS_CLICK,
                                         [this](rt::Event&) { showFriendsPanels(); });
        _subs += _menu->addEventListener(FriendsSubgroupSelectEvent::MESSAGES_CLICK,
                                         [this](rt::Event&) { showMessagesPanels(); });
        _subs += _menu->addEventListener(FriendsSubgroupSelectEvent::GIFT_CLICK,
                                         [this](rt::Event&) { showGiftPanels(); });
    }
    // An accept the server refused brings its message back into the list.
    _subs += data::MessageLibrary::instance().addEventListener(data::MessageLibraryEvent::MESSAGE_RESTORED,
                                                               [this](rt::Event&) {
                                                                   // On another tab there is nothing to redraw, as
                                                                   // showMessagesPanels rebuilds from the library
                                                                   // anyway.
                                                                   if (_tab == MESSAGES)
                                                                       refreshMessagePanels();
                                                               });

    auto clip = part("ScrollContainerClipRect");
    if (auto holder = part("ScrollContainer")) {
        _panelList = std::make_shared<tarnwick::ui::AnimPanelList>(holder, 4, 1, true, clip != nullptr, 0,
                                                                   -0.17, clip);
        if (auto thumb = part("Scrollbar")) {
            // The track is the clip rectangle, or the holder itself without one, measured in its
            // parent's coordinates. Both limits are inset by half the thumb's height: with y 100,
            // height 300 and a thumb of 40 they are 120 and 380.
            rt::Rect area = clip ? clip->getBounds(clip->parent()) : holder->getBounds(holder->parent());
            float half = thumb->height() / 2;
            _scrollBar = std::make_shared<tarnwick::ui::AnimScrollBar>(thumb, area.y + half,
                                                                       area.y + area.height - half);
            _panelList->setScrollBar(_scrollBar);
        }
        if (mobile(PurchaseRoot::target())) _panelList->setTouchScrollEnabled(true);
    }

    _giftSub = asset()->addEventListener(events::SendGiftEvent::SEND_GIFT, [this](rt::Event& e) {
        if (auto* gift = dynamic_cast<events::SendGiftEvent*>(&e)) onSendGift(*gift);
    });

    const std::pair<std::string_view, std::string_view> labels[] = {
        {"LevelSortBtn", "FRIENDS_SORT_LEVEL"},
        {"AlphabeticSortBtn", "FRIENDS_SORT_AZ"},
        {"LastVisitSortBtn", "FRIENDS_SORT_LAST_VISITED"},
        {"Refresh_btn", "FRIENDS_REFRESH"},
        {"ClaimGifts_Btn", "FRIENDS_CLAIM_ALL"},
        {"Requests_btn", "FRIENDS_REQUESTS"},
        {"Gifts_btn", "FRIENDS_GIFTS"},
        {"ViewAll_Btn", "FRIENDS_VIEW_ALL"}};
    for (auto [name, key] : labels) {
        auto movie = part(name);
        if (!movie) continue;
        auto button = std::make_shared<ui::ScaledTextButton>(movie, loc().getString(key), 22);
        _buttons.push_back({std::string(name), button});
    }
    // Ties a button to a member function for the life of the screen. It looks the button up by
    // name, so it must run after the loop that fills _buttons; a name without a button is passed
    // over.
    auto wire = [this](std::string_view name, void (FriendsPopup::*act)()) {
        if (auto* b = button(name))
            _subs += b->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                         [this, act](rt::Event&) { (this->*act)(); });
    };
    wire("LevelSortBtn", &FriendsPopup::sortByLevel);
    wire("AlphabeticSortBtn", &FriendsPopup::sortAlphabetically);
    wire("LastVisitSortBtn", &FriendsPopup::sortByLastVisit);
    wire("Refresh_btn", &FriendsPopup::refreshMessages);
    wire("ClaimGifts_Btn", &FriendsPopup::claimGifts);
    wire("Requests_btn", &FriendsPopup::showRequestsMessages);
    wire("Gifts_btn", &FriendsPopup::showGiftsMessages);
    wire("ViewAll_Btn", &FriendsPopup::showAllMessages);
    showButtons({SORT_BUTTONS[0], SORT_BUTTONS[1]});

    if (auto place = part("Header")) {
        ui::QLMTextField::Style h;
        h.size = 57;
        h.font = "SCREEN_HEADER";
        h.hAlign = rt::HAlign::Center;
        h.vAlign = rt::VAlign::Center;
        h.outline = false;
        _header = ui::QLMTextField::create(place, loc().getString("FRIENDS_BANNER_FRIENDS"), h);
    }

    auto alive = _life.weak();
    services::DatabaseService::instance().call("getAllGiftItems", [this, alive](const rt::Value& answer) {
        // The token is copied into the callback and has to be tested first: once the screen is
        // destroyed, calling isDisposed would already touch a dead object.
        if (!alive || isDisposed()) return;
        onItemsRetrieved(answer);
    });

    // Must be set before the first fill, which reads _ascending to pick the direction. With both
    // sort flags off, the first click on either sort button gives ascending order.
    _ascending = true;
    _sortedByLevel = _sortedAlphabetically = false;
    showFriendsPanels();
    // Messages can be selected straight away. A start on the gifts tab is left to
    // onItemsRetrieved, when the items have been answered for.
    if (_startPanel == MESSAGES && _menu) _menu->setSubgroup(std::string(MESSAGES));
    _stageSub =
        asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onAddedToStage(); });
}

// Ends the token here as well as in onDispose, so a late answer is dropped even if the screen is
// destroyed without being disposed.
FriendsPopup::~FriendsPopup() {
    _life.end();
}

// Gives null for a button whose movie part was missing, and for every name after onDispose has
// emptied _buttons.
ui::QLMButton* FriendsPopup::button(std::string_view name) const {
    for (auto& b : _buttons)
        if (b.name == name) return b.button.get();
    return nullptr;
}

std::vector<components::FriendsPanel*> FriendsPopup::friendPanels() const {
    return panelsOf<components::FriendsPanel>(_panelList.get());
}
std::vector<components::MessagePanel*> FriendsPopup::messagePanels() const {
    return panelsOf<components::MessagePanel>(_panelList.get());
}
std::vector<components::GiftPanel*> FriendsPopup::giftPanels() const {
    return panelsOf<components::GiftPanel>(_panelList.get());
}

// Sets the visibility of the whole row in one go: named buttons are shown, the others hidden. An
// empty list hides them all, as the gifts tab does.
void FriendsPopup::showButtons(std::initializer_list<std::string_view> shown) {
    for (auto& b : _buttons)
        if (b.button->asset())
            b.button->asset()->setVisible(std::find(shown.begin(), shown.end(), b.name) != shown.end());
}

void FriendsPopup::setHeader(std::string_view key) {
    if (_header) _header->setText(loc().getString(key));
}

// Drops the panels' subscriptions together with the panels, so that a refill starts with no
// handlers left from the old ones.
void FriendsPopup::emptyList() {
    _panelSubs.clear();
    if (_panelList) _panelList->removePanels();
}

void FriendsPopup::onAddedToStage() {
    if (_panelList) _panelList->refreshMask();
    // The screen can be added to the stage more than once; clearing first keeps one click on the
    // top bar from being handled twice.
    _topBarSubs.clear();
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar())
        bar->wireButtons(
            _topBarSubs, [this] { close(); }, [this](bool roses) { openPurchaseList(roses); });
    if (asset()) asset()->setScale(1);
    handleResize();
}

// The list keeps this screen alive and shows it again when it closes.
void FriendsPopup::openPurchaseList(bool roses) {
    // A click that comes after the screen has closed must not open a second popup.
    if (closed()) return;
    auto self = std::static_pointer_cast<ui::QLMPopup>(shared_from_this());
    // From here the top bar serves the next popup, so this screen stops listening before that
    // popup is shown.
    _topBarSubs.clear();
    ui::QLMPopupManager::instance().showPopup(
        PurchasePopup::make(roses ? PurchasePopup::Kind::Roses : PurchasePopup::Kind::Gold, self));
    close();
}

void FriendsPopup::onPopupShown() {
    if (_panelList) _panelList->refreshMask();
}

// Friends tab: the guide first, then the player's friends in the list's order or reversed.
void FriendsPopup::showFriendsPanels() {
    _tab = std::string(FRIENDS);
    showButtons({SORT_BUTTONS[0], SORT_BUTTONS[1]});
    setHeader("FRIENDS_BANNER_FRIENDS");
    emptyList();
    if (!_panelList) return;
    // The guide doesn't depend on the user, so it is listed even when no user is loaded.
    _panelList->addPanel(std::make_shared<components::FriendsPanel>(model::FakeQLMFriend::make()));
    auto* user = model::UserManager::instance().user();
    if (!user) return;
    const auto& friends = user->friends;
    // Descending order is a backward walk, not another sort: the stored list stays ascending, so
    // xp 10, 20, 30 is shown as 30, 20, 10.
    if (_ascending)
        for (const auto& f : friends) _panelList->addPanel(std::make_shared<components::FriendsPanel>(f));
    else
        for (auto it = friends.rbegin(); it != friends.rend(); ++it)
            _panelList->addPanel(std::make_shared<components::FriendsPanel>(*it));
    _panelList->refreshMask();
}

// The first click sorts ascending and further clicks flip the direction; a click on the other sort
// button in between starts again at ascending. The user's own friends list is reordered in place,
// so the order outlasts a tab change. The sort is stable: friends with equal xp keep the order
// they had, for example the alphabetical one.
void FriendsPopup::sortByLevel() {
    _ascending = _sortedByLevel ? !_ascending : true;
    _sortedByLevel = true;
    _sortedAlphabetically = false;
    if (auto* user = model::UserManager::instance().user())
        std::stable_sort(
            user->friends.begin(), user->friends.end(),
            [](const persist::QLMFriend& a, const persist::QLMFriend& b) { return a.xp < b.xp; });
    showFriendsPanels();
}

// Works like sortByLevel with the two flags swapped. Only first names are compared, so friends who
// share one keep their earlier order.
void FriendsPopup::sortAlphabetically() {
    _ascending = _sortedAlphabetically ? !_ascending : true;
    _sortedAlphabetically = true;
    _sortedByLevel = false;
    if (auto* user = model::UserManager::instance().user())
        std::stable_sort(user->friends.begin(), user->friends.end(),
                         [](const persist::QLMFriend& a, const persist::QLMFriend& b) {
                             return a.firstName < b.firstName;
                         });
    showFriendsPanels();
}

void FriendsPopup::showMessagesPanels() {
    _tab = std::string(MESSAGES);
    showButtons(
        {MESSAGE_BUTTONS[0], MESSAGE_BUTTONS[1], MESSAGE_BUTTONS[2], MESSAGE_BUTTONS[3], MESSAGE_BUTTONS[4]});
    setHeader("FRIENDS_BANNER_MESSAGES");
    // Entering the tab resets the filter, so a choice made on an earlier visit is not kept. This
    // call also fills the list.
    setFilter(Filter::All);
}

void FriendsPopup::setFilter(Filter filter) {
    _filter = filter;
    refreshMessagePanels();
}

void FriendsPopup::showRequestsMessages() {
    setFilter(Filter::Requests);
}
void FriendsPopup::showGiftsMessages() {
    setFilter(Filter::Gifts);
}
void FriendsPopup::showAllMessages() {
    setFilter(Filter::All);
}

// Rebuilds the messages tab from the library under the current filter. It doesn't check which tab
// is open, so callers must make sure that it is the messages tab.
void FriendsPopup::refreshMessagePanels() {
    if (isDisposed()) return;
    emptyList();
    if (_panelList) {
        const auto& messages = data::MessageLibrary::instance().messages();
        // The cap counts messages looked at, not panels shown: a gift beyond it gets no panel,
        // even if the filter hides everything before it.
        size_t n = std::min(messages.size(), MAX_MESSAGES);
        for (size_t i = 0; i < n; ++i) {
            const auto& m = messages[i];
            bool shown =
                _filter == Filter::All ||
                (_filter == Filter::Gifts && m.type == MessageTypes::GIFT_SENT_TO_USER) ||
                (_filter == Filter::Requests && m.type == MessageTypes::STAFFING_REQUESTED_FROM_USER);
            if (!shown) continue;
            auto panel = std::make_shared<components::MessagePanel>(m);
            // Kept apart from _subs so that emptyList can drop it with the panel at the next
            // refill.
            _panelSubs += panel->addEventListener(events::MessageResponseEvent::MESSAGE_ACCEPT,
                                                  [this](rt::Event&) { onMessageAccepted(); });
            _panelList->addPanel(panel);
        }
        _panelList->refreshMask();
    }
    // Runs after each rebuild, even without a panel list, to keep the menu's tag in step with the
    // messages.
    if (_menu) _menu->updateRedTag();
}

void FriendsPopup::onMessageAccepted() {
    refreshMessages();
}

// The check comes first, so the rebuilt list shows what the library holds once that call has
// returned.
void FriendsPopup::refreshMessages() {
    data::MessageLibrary::instance().checkForMessages();
    refreshMessagePanels();
}

// Every message of the library, whatever the filter shows; each pass walks a copy of the list.
void FriendsPopup::claimGifts() {
    auto& library = data::MessageLibrary::instance();
    // Accepting and removing change the library's own list, hence the copy. With three messages,
    // the first pass takes three; if the refresh then brings one more, a second pass takes it, and
    // the loop ends when the library is empty. Starting from an empty library still does one
    // refresh and then stops.
    do {
        std::vector<data::Message> pass = library.messages();
        for (const auto& m : pass) {
            events::MessageResponseEvent event(events::MessageResponseEvent::MESSAGE_ACCEPT, m);
            dispatchEvent(event);
            library.acceptMessage(m);
            library.removeMessageByMessageId(m.id);
        }
        refreshMessages();
        if (pass.empty()) break;
    } while (!library.messages().empty());
}

void FriendsPopup::showGiftPanels() {
    _tab = std::string(GIFTS);
    showButtons({});
    setHeader("FRIENDS_BANNER_GIFTS");
    emptyList();
    // Until a good answer has come _giftItems is unset, and the tab shows its header over an empty
    // list.
    if (!_panelList || !_giftItems) return;
    for (const auto& g : *_giftItems) _panelList->addPanel(std::make_shared<components::GiftPanel>(g));
    _panelList->refreshMask();
}

// An error leaves _giftItems as it was. A good answer whose data is no list gives an empty set of
// items, and entries that aren't gift records are skipped.
void FriendsPopup::onItemsRetrieved(const rt::Value& answer) {
    if (services::DatabaseService::errorCodeOf(answer) == "NONE") {
        std::vector<persist::GiftItem> items;
        const rt::Value& list = answer.get("data");
        if (list.isList())
            for (const auto& v : list.listItems())
                if (rt::isRecord<persist::GiftItem>(v)) items.push_back(rt::fromValue<persist::GiftItem>(v));
        _giftItems = std::move(items);
    }
    // Comes after the items are stored, so that the tab has something to fill from. It is reached
    // on an error too: the requested tab is then still selected.
    if (_startPanel == GIFTS && _menu) _menu->setSubgroup(std::string(GIFTS));
}

// Opens the chooser and closes this screen. The chooser holds a strong pointer to the screen and
// the screen holds the chooser, so the two keep each other alive until _chooser is let go;
// whichever way the choice ends, that has to happen.
void FriendsPopup::onSendGift(const events::SendGiftEvent& event) {
    if (closed()) return;
    auto self = std::static_pointer_cast<ui::QLMPopup>(shared_from_this());
    // Drops the handlers of an earlier chooser before the new one takes its place.
    _chooserSubs.clear();
    _chooser = GiftFriendSelectPopup::create(event.item(), self);
    _chooserSubs +=
        _chooser->addEventListener(events::FriendSelectPopupEvent::FRIENDS_SELECTED, [this](rt::Event& e) {
            if (auto* picked = dynamic_cast<events::FriendSelectPopupEvent*>(&e))
                onFriendsSelectedForGift(*picked);
        });
    _chooserSubs += _chooser->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                               [this](rt::Event&) { onFriendSelectClose(); });
    _topBarSubs.clear();
    ui::QLMPopupManager::instance().showPopup(_chooser);
    close();
}

// Sends the gift to the picked friends and closes the chooser. An empty pick sends nothing but
// still closes it.
void FriendsPopup::onFriendsSelectedForGift(const events::FriendSelectPopupEvent& event) {
    _chooserSubs.clear();
    // The subscriptions are gone by now, so the close below doesn't run onFriendSelectClose.
    // Moving the pointer into a local breaks the ownership loop, yet keeps the chooser alive for
    // its item and its close. A repeated event finds null and returns.
    auto chooser = std::move(_chooser);
    if (!chooser) return;
    if (!event.friends().empty()) {
        // Kept in a member because the confirmation text is built later, when the server answers.
        _giftReceivers = event.friends();
        std::vector<rt::Value> ids;
        for (const auto& f : _giftReceivers) ids.emplace_back(f.socialId);
        auto alive = _life.weak();
        services::DatabaseService::instance().call(
            "sendGift",
            [this, alive](const rt::Value& answer) {
                if (!alive || isDisposed()) return;
                giftsSent(answer);
            },
            std::vector<rt::Value>{rt::Value::array(std::move(ids)), rt::Value(chooser->item().id)});
        std::string label = chooser->item().item ? chooser->item().item->displayName : std::string();
        // Tracked when the gift is sent, without waiting for the server's answer; the value is the
        // number of receivers.
        tarnwick::analytics::Analytics::instance().track(
            {{"category", "Social"},
             {"action", "Gift Sent"},
             {"label", label},
             {"value", static_cast<double>(_giftReceivers.size())}});
    }
    chooser->close();
}

// Handles a chooser closed without a pick. Letting go of it ends the ownership loop set up in
// onSendGift.
void FriendsPopup::onFriendSelectClose() {
    _chooserSubs.clear();
    _chooser.reset();
}

// Names the receivers in one sentence. The other names are appended to the localized text for the
// first friend, so that text has to end with the name. Three friends within MAX_FRIENDS give "A,
// B" followed by the word for "and" and "C".
std::string FriendsPopup::giftSentText(const std::vector<persist::QLMFriend>& friends) {
    if (friends.empty()) return {};
    size_t n = friends.size();
    std::string text =
        loc().getString("FRIENDS_GIFT_SENT_TO_NAME", {{"name", friends[0].firstNameLastInitial()}});
    if (n == 1) return text;
    if (n <= static_cast<size_t>(MAX_FRIENDS)) {
        // Stops before the last friend, who is joined by the word for "and". With two friends the
        // loop doesn't run.
        for (size_t i = 1; i + 1 < n; ++i) text += ", " + friends[i].firstNameLastInitial();
        return text + " " + loc().getString("AND") + " " + friends[n - 1].firstNameLastInitial();
    }
    // Beyond the limit the first MAX_FRIENDS names are listed and the rest counted: were the limit
    // 3, five friends would give three names and a num of 2.
    for (size_t i = 1; i < static_cast<size_t>(MAX_FRIENDS); ++i)
        text += ", " + friends[i].firstNameLastInitial();
    return text + " " + loc().getString("FRIENDS_AND_NUM_MORE", {{"num", static_cast<int>(n) - MAX_FRIENDS}});
}

// An answer with an error shows no confirmation.
void FriendsPopup::giftsSent(const rt::Value& answer) {
    if (services::DatabaseService::errorCodeOf(answer) != "NONE") return;
    addOverlay(std::make_shared<ui::GenericSmallPopup>(loc().getString("FRIENDS_GIFT_SENT"),
                                                       giftSentText(_giftReceivers), loc().getString("OK")));
}

void FriendsPopup::onDispose() {
    // Stands before the disposed check, so the top bar is released on a repeated call too.
    _topBarSubs.clear();
    if (isDisposed()) return;
    // Pending answers are cut off first, then the event handlers, so neither can reach the widgets
    // while they are taken down. The base class goes last, after the parts built on its movie.
    _life.end();
    _stageSub = {};
    _giftSub = {};
    _chooserSubs.clear();
    _chooser.reset();
    _panelSubs.clear();
    _subs.clear();
    if (_header) _header->removeFromParent(true);
    _header.reset();
    if (_menu) _menu->dispose();
    for (auto& b : _buttons) b.button->dispose();
    _buttons.clear();
    if (_panelList) _panelList->dispose();
    if (_scrollBar) _scrollBar->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
