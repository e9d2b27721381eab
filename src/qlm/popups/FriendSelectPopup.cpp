/*
 * Lets the player tick friends in a scrolling list and hands the ticked records to a listener as a
 * FRIENDS_SELECTED event. Two tabs choose the source, the user's game friends or the raw social
 * records, and both go through fill(), which rebuilds the panels and leaves out excluded ids. The
 * Done button follows the number of ticked panels. A popup that opened the chooser is marked to
 * survive while it waits, and close() shows it again. Opening the purchase list applies the same
 * arrangement to the chooser itself.
 */
#include "qlm/popups/FriendSelectPopup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/PurchasePopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/events/FriendSelectPopupEvent.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/SocialFriend.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/ScaledTextButton.h"
#include "qlm/ui/TopBarController.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {

std::shared_ptr<rt::DisplayObject> chooserMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, FriendSelectPopup::SYMBOL);
    if (!movie) throw std::logic_error("[FriendSelectPopup] the town HUD library is not loaded");
    return movie;
}

std::string localized(const std::string& key) {
    return tarnwick::utils::Localization::instance().getString(key);
}

// The comparison is exact and in capitals; other targets count as not mobile.
bool mobile(const std::string& target) {
    return target == "IOS" || target == "ANDROID" || target == "AMAZON";
}

// A field that does not hold a string, a number included, gives an empty string.
std::string textOf(const rt::Value& record, const char* field) {
    const rt::Value& v = record.get(field);
    return v.isString() ? v.asString() : std::string();
}

}  // namespace

std::shared_ptr<FriendSelectPopup> FriendSelectPopup::create(std::shared_ptr<ui::QLMPopup> calling) {
    return build<FriendSelectPopup>(std::move(calling));
}

FriendSelectPopup::FriendSelectPopup(Key, std::shared_ptr<ui::QLMPopup> calling)
    : QLMPopup(chooserMovie()), _calling(std::move(calling)) {
    // The mark keeps the calling popup from being disposed while the chooser stands in its place.
    // close() takes it off again.
    if (_calling) _calling->dontDispose = true;
    background = std::string(ui::QLMPopupManager::BACKGROUND);
    topbarId = std::string(ui::QLMPopupManager::BUILD_TOP);
    const auto& m = *asset();
    // Gives null for a part the movie lacks, which is why the members built from parts are checked
    // before use.
    auto part = [&m](std::string_view name) { return tarnwick::core::AnimMovieWrapper::findChild(m, name); };

    ui::QLMTextField::Style centred;
    centred.hAlign = rt::HAlign::Center;
    centred.vAlign = rt::VAlign::Center;
    centred.size = 26;
    centred.bold = true;
    auto tab = [&](const char* name, const char* labelPlace, const char* key,
                   std::shared_ptr<ui::QLMTextField>& label) -> std::shared_ptr<ui::QLMButton> {
        auto movie = part(name);
        // The label has its own placeholder and is created even when the tab's background is
        // missing.
        if (auto place = part(labelPlace)) label = ui::QLMTextField::create(place, localized(key), centred);
        return movie ? std::make_shared<ui::QLMButton>(movie) : nullptr;
    };
    _playingTab = tab("playingQLMBg", "Playing QLM", "QUILLMERE", _playingLabel);
    _allFriendsTab = tab("allFriendsBg", "All Friends", "FRIENDS_SELECT_ALL_FRIENDS", _allLabel);
    _marker = part("Tab_Active");
    if (_marker) _marker->setTouchable(false);

    if (auto place = part("Header")) {
        ui::QLMTextField::Style h = centred;
        h.font = "SCREEN_HEADER";
        h.size = 48;
        _header = ui::QLMTextField::create(place, localized("FRIENDS_BANNER_GIFTS"), h);
    }
    if (auto done = part("DoneBtn")) _doneBtn = std::make_shared<ui::QLMButton>(done, localized("DONE"), 26);
    if (auto all = part("SelectAllBtn"))
        _selectAllBtn =
            std::make_shared<ui::ScaledTextButton>(all, localized("FRIENDS_SELECT_SELECT_ALL"), 24);
    if (auto bg = part("bg")) {
        ui::QLMTextField::Style s = centred;
        s.size = 30;
        // This message has no placeholder of its own, so it takes its size from the list's
        // background. It stays hidden until a fill decides otherwise.
        _noFriendsTxt = ui::QLMTextField::create(nullptr, localized("FRIENDS_SENT_ALL_GIFTS_MESSGE"), s);
        _noFriendsTxt->copySizeProperties(*bg);
        _noFriendsTxt->setVisible(false);
    }
    // The arrows get no click handler here; emptyList() hands them to the panel list, which does
    // the scrolling.
    if (auto left = part("Left_btn")) _left = std::make_shared<ui::QLMButton>(left);
    if (auto right = part("Right_btn")) _right = std::make_shared<ui::QLMButton>(right);

    // Ties a button to a member function and skips a missing button. A call through a member
    // pointer still reaches an override when the function is virtual.
    auto wire = [this](const std::shared_ptr<ui::QLMButton>& button, void (FriendSelectPopup::*act)()) {
        if (button)
            _subs += button->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                              [this, act](rt::Event&) { (this->*act)(); });
    };
    wire(_playingTab, &FriendSelectPopup::showPlayingQLM);
    wire(_allFriendsTab, &FriendSelectPopup::showAllFriends);
    wire(_doneBtn, &FriendSelectPopup::onDoneClick);
    wire(_selectAllBtn, &FriendSelectPopup::onSelectAllClick);
}

FriendSelectPopup::~FriendSelectPopup() {
    // Ends the life token, so a database answer that arrives later sees that the chooser is gone
    // and stops before using it.
    _life.end();
}

// The first fill reaches the derived chooser's version: the object is whole by now.
void FriendSelectPopup::start() {
    showQLMFriendPanels();
    // Nothing is ticked after the first fill, so there is nothing to confirm yet.
    setDoneVisible(false);
    _stageSub =
        asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onAddedToStage(); });
}

// Turns a list of ids from the server into text, since the friends' ids are compared as strings.
// The list "12", 34, 5.5 gives "12" and "34"; the fraction fails the whole-number test and is
// skipped. Anything that is not a list gives no exclusions.
FriendSelectPopup::Exclusion FriendSelectPopup::exclusionFrom(const rt::Value& list) {
    Exclusion out;
    if (!list.isList()) return out;
    constexpr double EXACT = 9007199254740992.0;  // 2^53
    for (const auto& entry : list.listItems()) {
        if (entry.isString()) {
            out.push_back(entry.asString());
        } else if (entry.isNumber()) {
            double n = entry.asNumber();
            // From 2^53 on, a double can no longer tell neighbouring whole numbers apart, so a
            // larger id might name the wrong friend and is left out. The finite check also keeps
            // the integer conversion within range.
            if (std::isfinite(n) && std::trunc(n) == n && std::fabs(n) < EXACT)
                out.push_back(std::to_string(static_cast<int64_t>(n)));
        }
    }
    return out;
}

// A null exclusion excludes nobody.
bool FriendSelectPopup::excluded(const Exclusion* exclusion, const std::string& socialId) {
    return exclusion && std::find(exclusion->begin(), exclusion->end(), socialId) != exclusion->end();
}

// The pointers are borrowed: the next fill or onDispose() releases the panels, so callers must not
// keep them.
std::vector<components::FriendSelectPanel*> FriendSelectPopup::panels() const {
    std::vector<components::FriendSelectPanel*> out;
    for (auto& p : _panels) out.push_back(p.get());
    return out;
}

bool FriendSelectPopup::doneVisible() const {
    return _doneBtn && _doneBtn->asset() && _doneBtn->asset()->visible();
}

void FriendSelectPopup::setDoneVisible(bool on) {
    if (_doneBtn && _doneBtn->asset()) _doneBtn->asset()->setVisible(on);
}

void FriendSelectPopup::setNoFriendsText(const std::string& key) {
    if (_noFriendsTxt) _noFriendsTxt->setText(localized(key));
}

void FriendSelectPopup::setHeaderText(const std::string& key) {
    if (_header) _header->setText(localized(key));
}

void FriendSelectPopup::moveMarkerTo(const ui::QLMButton* tab) {
    if (!_marker || !tab || !tab->asset()) return;
    auto& juggler = tarnwick::ui::StageContext::juggler();
    // A slide still under way is removed first. Otherwise two quick tab presses would leave two
    // tweens pulling the marker to different places.
    juggler.removeTweens(_marker);
    auto tween = std::make_shared<rt::Tween>(_marker, TAB_SECONDS);
    rt::DisplayObject* marker = _marker.get();
    tween->animate([marker] { return marker->x(); }, [marker](float x) { marker->setX(x); },
                   tab->asset()->x());
    juggler.add(tween);
}

void FriendSelectPopup::showPlayingQLM() {
    moveMarkerTo(_playingTab.get());
    showQLMFriendPanels();
}

void FriendSelectPopup::showAllFriends() {
    moveMarkerTo(_allFriendsTab.get());
    showAllFriendPanels();
}

// Clears the list for a new fill. The first call creates the panel list on "PanelContainer" and
// connects the arrows; later calls reuse it and remove its panels. The click subscriptions go
// first, before the panels they belong to. Without the container there is no list, and the callers
// check for that.
void FriendSelectPopup::emptyList() {
    _panelSubs.clear();
    if (_panelList) {
        _panelList->removePanels();
    } else if (auto holder = tarnwick::core::AnimMovieWrapper::findChild(*asset(), "PanelContainer")) {
        // The panels stand from their top-left corners: the list clips to its background.
        auto bg = tarnwick::core::AnimMovieWrapper::findChild(*asset(), "bg");
        _panelList = std::make_shared<tarnwick::ui::AnimPanelList>(holder, ROWS, COLUMNS, false,
                                                                   bg != nullptr, 0.15, -0.2, bg);
        if (_left) _panelList->setLeftOrUpScrollBtn(_left);
        if (_right) _panelList->setRightOrDownBtn(_right);
        // Dragging the list by touch is switched on for the mobile targets only.
        if (mobile(PurchaseRoot::target())) _panelList->setTouchScrollEnabled(true);
    }
    _panels.clear();
}

// Builds new panels on each call, so ticks made before a tab change are not carried over.
void FriendSelectPopup::fill(const std::vector<persist::QLMFriend>& friends, const Exclusion* exclusion) {
    emptyList();
    for (const auto& f : friends) {
        if (excluded(exclusion, f.socialId)) continue;
        auto panel = std::make_shared<components::FriendSelectPanel>(f);
        _panelSubs += panel->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                              [this](rt::Event&) { updateDoneStatus(); });
        // The panel is recorded even without a visible list, so counting and the empty-list
        // message still work.
        _panels.push_back(panel);
        if (_panelList) _panelList->addPanel(panel);
    }
    if (_panelList) {
        // The arrows and mask are refreshed once, after the last panel is in, since they depend on
        // the whole content.
        _panelList->refreshScrollButtons();
        _panelList->refreshMask();
    }
}

void FriendSelectPopup::showQLMFriendPanels(const Exclusion* exclusion) {
    auto* user = model::UserManager::instance().user();
    // Without a user the list is empty, and the message below appears.
    fill(user ? user->friends : std::vector<persist::QLMFriend>{}, exclusion);
    if (_noFriendsTxt) _noFriendsTxt->setVisible(_panels.empty());
}

void FriendSelectPopup::showAllFriendPanels(const Exclusion* exclusion) {
    auto* user = model::UserManager::instance().user();
    std::vector<persist::QLMFriend> friends;
    if (user)
        for (const auto& record : user->socialFriends) {
            services::SocialFriend s{textOf(record, "socialId"), textOf(record, "displayName"),
                                     textOf(record, "firstName"), textOf(record, "thumbnailPhotoUrl"),
                                     textOf(record, "photoUrl")};
            friends.push_back(services::SocialFriend::toQLMFriend(s));
        }
    fill(friends, exclusion);
    // The message speaks of gifts already sent, so it needs friends that were left out. Three
    // friends, all excluded, show it; a player with no social friends at all does not see it.
    if (_noFriendsTxt) _noFriendsTxt->setVisible(!friends.empty() && _panels.empty());
}

// Asks the server whom to leave out and refills the list when the answer comes. Until then, and
// after an error, the current panels stay as they are.
void FriendSelectPopup::fetchExclusion(const std::string& operation) {
    auto alive = _life.weak();
    services::DatabaseService::instance().call(operation, [this, alive](const rt::Value& answer) {
        // The token is tested first because this may no longer exist; the short circuit keeps
        // isDisposed() from being called on a dead object.
        if (!alive || isDisposed()) return;
        if (services::DatabaseService::errorCodeOf(answer) != "NONE") return;
        _held = exclusionFrom(answer.get("data"));
        // The qualified name calls this class's version directly, passing the exclusion just
        // stored, and does not go through an override.
        FriendSelectPopup::showQLMFriendPanels(&*_held);
    });
}

int FriendSelectPopup::getNumChecked() const {
    return static_cast<int>(
        std::count_if(_panels.begin(), _panels.end(), [](auto& p) { return p->selected(); }));
}

void FriendSelectPopup::updateDoneStatus() {
    setDoneVisible(getNumChecked() > 0);
}

// Only adds ticks: pressing it again does not clear them. Done is then set from the presence of
// panels, since after this each one is ticked; an empty list hides it.
void FriendSelectPopup::onSelectAllClick() {
    for (auto& p : _panels)
        if (!p->selected()) p->setSelected(true);
    setDoneVisible(!_panels.empty());
}

void FriendSelectPopup::onDoneClick() {
    std::vector<persist::QLMFriend> chosen;
    for (auto& p : _panels)
        if (p->selected()) chosen.push_back(p->friendRecord());
    // An empty choice announces nothing, so a listener can count on at least one friend. The
    // chooser does not close itself here; that is left to the listener.
    if (chosen.empty()) return;
    events::FriendSelectPopupEvent event(events::FriendSelectPopupEvent::FRIENDS_SELECTED, std::move(chosen));
    dispatchEvent(event);
}

void FriendSelectPopup::onAddedToStage() {
    // The chooser can come onto the stage more than once, for instance after the purchase list
    // closes. Dropping the earlier subscriptions keeps one press from being handled twice.
    _topBarSubs.clear();
    if (auto* bar = ui::QLMPopupManager::instance().currentTopBar())
        bar->wireButtons(
            _topBarSubs, [this] { close(); }, [this](bool roses) { openPurchaseList(roses); });
    handleResize();
    if (_panelList) _panelList->refreshScrollButtons();
}

// The list keeps this chooser alive (it marks it) and shows it again when it closes.
void FriendSelectPopup::openPurchaseList(bool roses) {
    if (closed()) return;
    auto self = std::static_pointer_cast<ui::QLMPopup>(shared_from_this());
    _topBarSubs.clear();
    ui::QLMPopupManager::instance().showPopup(
        PurchasePopup::make(roses ? PurchasePopup::Kind::Roses : PurchasePopup::Kind::Gold, self));
    close();
}

void FriendSelectPopup::onPopupShown() {
    if (!_panelList) return;
    // The list was filled before the popup was shown, so its mask and arrows are brought up to
    // date now.
    _panelList->refreshMask();
    _panelList->refreshScrollButtons();
}

// Runs once per showing. With a calling popup and no mark on this chooser, that popup is unmarked,
// reopened and shown again. While the purchase list holds the mark, the caller goes on waiting and
// returns when the chooser finally closes.
void FriendSelectPopup::close() {
    if (closed()) return;
    _topBarSubs.clear();
    if (_calling && !dontDispose) {
        // The local copy keeps the calling popup alive through these steps even if _calling is
        // reset meanwhile.
        auto back = _calling;
        back->dontDispose = false;
        // A popup still flagged as closed would ignore its next close() if it has the same guard
        // as this one.
        back->setClosed(false);
        ui::QLMPopupManager::instance().showPopup(back);
    }
    QLMPopup::close();
}

void FriendSelectPopup::onDispose() {
    _topBarSubs.clear();
    // A repeated call ends here, after letting go of the top bar, so the parts below are disposed
    // once.
    if (isDisposed()) return;
    _stageSub = {};
    _panelSubs.clear();
    _subs.clear();
    for (auto* text : {_header.get(), _noFriendsTxt.get(), _playingLabel.get(), _allLabel.get()})
        if (text) text->removeFromParent(true);
    _header.reset();
    _noFriendsTxt.reset();
    if (_doneBtn) _doneBtn->dispose();
    // The list is disposed while the panels still exist; the chooser's own references to them go
    // afterwards.
    if (_panelList) _panelList->dispose();
    _panels.clear();
    for (auto* b : {_playingTab.get(), _allFriendsTab.get(), _selectAllBtn.get(), _left.get(), _right.get()})
        if (b) b->dispose();
    // Gives up this chooser's share of the calling popup, so the two do not keep each other alive.
    _calling.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
