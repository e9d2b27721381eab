/*
 * Builds a beacon's staffing screen once from its tile and the staffing catalogue, then runs two
 * ways of filling positions. Hiring goes from a confirmation overlay to a server purchase; asking
 * for help goes from a permission check to the friend chooser and a server request. Both merge the
 * server's answer into `_requirement`, and storeRequirement copies that to the tile and the
 * catalogue, so a change not followed by it stays inside this popup. Server callbacks test a life
 * token before touching the popup, because it can be gone when an answer arrives.
 */
#include "qlm/popups/StaffingPopup.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/popups/StaffingFriendSelectPopup.h"
#include "qlm/popups/events/FriendSelectPopupEvent.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/amf/RecordType.h"
#include "runtime/tween/Juggler.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPopupEvent;

std::function<void(iso::QLMIsoObjectTileView&)> StaffingPopup::STAFFING_CHANGED;

namespace {

// Spent at the first chance of a run; never stored.
bool shownUpsellThisRun = false;

// Initialising this constant registers a reset that empties the view hook and lets the sign-in
// offer be made again. A new static with state needs a line in it too, or its value outlives the
// reset.
const bool registered = [] {
    tarnwick::core::SingletonRegistry::add("StaffingPopup.statics", [] {
        StaffingPopup::STAFFING_CHANGED = nullptr;
        shownUpsellThisRun = false;
    });
    return true;
}();

std::shared_ptr<rt::DisplayObject> popupMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, StaffingPopup::SYMBOL);
    // This runs while the base class is being initialised, so a missing library stops the popup
    // before any of its own members exist.
    if (!movie) throw std::logic_error("[StaffingPopup] the town HUD library is not loaded");
    return movie;
}

std::string localized(std::string_view key, tarnwick::core::Props params = {}) {
    return tarnwick::utils::Localization::instance().getString(key, params);
}

std::string withCommas(int n) {
    return tarnwick::utils::StringUtils::addCommas(std::to_string(n));
}

ui::QLMTextField::Style centred(float size) {
    ui::QLMTextField::Style s;
    s.size = size;
    s.hAlign = rt::HAlign::Center;
    s.vAlign = rt::VAlign::Center;
    return s;
}

}  // namespace

// The tile, requirement and chapter are read first because the texts, price and panels below are
// worked out from them. A null view is refused, but a missing movie part only leaves its control
// out, which is why other methods test these pointers before use.
StaffingPopup::StaffingPopup(std::shared_ptr<iso::QLMIsoObjectTileView> tileView)
    : QLMPopup(popupMovie(), std::nullopt, 1, false), _tileView(std::move(tileView)) {
    if (!_tileView) throw std::invalid_argument("[StaffingPopup] a beacon's view is needed");
    _tile = _tileView->objectTile();
    auto& library = data::StaffingLibrary::instance();
    const std::string id = tileId();
    for (auto position : library.getPositionsForTileId(id).children("Position"))
        _positionKeys.emplace_back(position.attribute("id").as_string(), position.child_value());
    // A beacon without a record keeps a default-constructed requirement, and the popup still
    // opens.
    if (const auto* record = library.getReqForTileId(id)) _requirement = *record;
    // The index counts from 0 and chapters from 1, so index 0 gives chapter 1 and the hire item
    // `Staff_1`.
    _chapter = library.getIndexForTileId(id) + 1;

    background = std::string(ui::QLMPopupManager::TINT);
    const auto& m = *asset();
    auto part = [&m](std::string_view name) { return tarnwick::core::AnimMovieWrapper::findChild(m, name); };

    // The list: 4 rows that overlap by 0.15 of a panel, clipped to the scroll box.
    auto board = part("StaffingBoard");
    auto clip = part("Scrollbox");
    if (board)
        _panelList =
            std::make_shared<tarnwick::ui::AnimPanelList>(board, VISIBLE_ROWS, 1, true, true, 0, -0.15, clip);
    if (clip) clip->setVisible(false);
    if (auto fade = part("ListFadeout")) fade->setTouchable(false);
    const auto* description = info();
    int needed = description ? description->friends() : 0;
    if (auto thumb = part("scrollbar"); thumb && _panelList) {
        // As the last child, the thumb is drawn over its siblings.
        if (auto* parent = thumb->parent()) parent->setChildIndex(thumb.get(), parent->numChildren() - 1);
        float top = thumb->y();
        // The thumb's y is its top edge, so its travel is the box height less its own: a box 400
        // high and a thumb 60 high give 340, and from y 100 it runs to 440. A missing box, or a
        // thumb taller than the box, gives no travel instead of a negative one.
        float span = clip ? clip->height() - thumb->height() : 0;
        _scrollBar = std::make_shared<tarnwick::ui::AnimScrollBar>(thumb, top, top + std::max(0.f, span));
        _panelList->setScrollBar(_scrollBar);
        // Four positions fit the box, so the bar shows from five upwards.
        bool scrolls = needed > VISIBLE_ROWS;
        _panelList->setScrollbarEnabled(scrolls);
        if (scrolls)
            _scrollBar->enable();
        else
            _scrollBar->disable();
        thumb->setVisible(scrolls);
    }
    if (_panelList && PurchaseRoot::target() == "IOS") _panelList->setTouchScrollEnabled(true);

    if (auto close = part("close_btn")) _closeBtn = std::make_shared<ui::QLMButton>(close);
    std::string display = description ? description->display() : id;
    if (auto place = part("BeaconName_txt")) {
        auto style = centred(36);
        style.font = "Bocklin";
        style.dropShadow = true;
        _title = ui::QLMTextField::create(
            place, localized("STAFFING_POPUP_STAFF_BEACON", {{"name", display}}), style);
    }
    if (auto place = part("PositionsFilled_txt"))
        _positions = ui::QLMTextField::create(
            place,
            localized("STAFFING_POPUP_POSITIONS", {{"curr", _tile ? _tile->positionsFilled() : 0},
                                                   {"total", _tile ? _tile->friendsRequired() : 0}}),
            centred(18));
    if (auto place = part("Explainer_txt")) {
        _explainer = ui::QLMTextField::create(place, localized("STAFFING_POPUP_EXPLAINER"), centred(13));
        float needs = _explainer->textBounds().height;
        // The field is only ever made taller, so a long translation is not cut off at the
        // placeholder's height, and a short one keeps the layout.
        if (needs > _explainer->height()) _explainer->setHeight(needs);
    }
    if (auto help = part("Help_btn")) _helpBtn = std::make_shared<ui::QLMButton>(help);
    if (auto place = part("Ask for Help")) {
        _helpLabel = ui::QLMTextField::create(place, localized("STAFFING_POPUP_REQUEST"), centred(22));
        // The label takes no touches, so it cannot intercept a press meant for the button.
        _helpLabel->setTouchable(false);
    }
    if (auto buy = part("BuyAll_btn")) _buyAllBtn = std::make_shared<ui::QLMButton>(buy);
    if (auto place = part("BuyAll_txt")) {
        _buyAllLabel = ui::QLMTextField::create(place, localized("STAFFING_POPUP_HIRE_ALL"), centred(22));
        _buyAllLabel->setTouchable(false);
    }
    if (auto gold = part("Gold_icn")) gold->setTouchable(false);
    if (auto place = part("Gold_txt")) {
        _price = ui::QLMTextField::create(place, withCommas(getBuyAllStaffingCost()), centred(22));
        _price->setTouchable(false);
    }
    // One lambda serves the three buttons through a member function pointer. A button whose movie
    // part is missing is skipped.
    auto wire = [this](const std::shared_ptr<ui::QLMButton>& button, void (StaffingPopup::*act)()) {
        if (button)
            _subs += button->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                              [this, act](rt::Event&) { (this->*act)(); });
    };
    wire(_closeBtn, &StaffingPopup::closeButton);
    wire(_helpBtn, &StaffingPopup::askForHelp);
    wire(_buyAllBtn, &StaffingPopup::onBuyAll);
    setLandmarkInfo();
    showStaffingPanels();
    _stageSub =
        asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onAddedToStage(); });
}

// Callbacks still held by the services find the token ended and leave the destroyed popup alone.
StaffingPopup::~StaffingPopup() {
    _life.end();
}

// The popup has to be owned by a shared pointer, because openChooser and later take further
// references from the object itself.
std::shared_ptr<StaffingPopup> StaffingPopup::open(std::shared_ptr<iso::QLMIsoObjectTileView> tileView) {
    auto popup = std::make_shared<StaffingPopup>(std::move(tileView));
    ui::QLMPopupManager::instance().showPopup(popup);
    return popup;
}

bool StaffingPopup::shownUpsell() {
    return shownUpsellThisRun;
}

// Nothing happens unless the view is a town object's and the popup on top is a staffing popup;
// each cast gives null otherwise.
void StaffingPopup::adoptPlacementView(const std::shared_ptr<tarnwick::iso::IsoTileView>& view) {
    if (!view) return;
    auto* popup = dynamic_cast<StaffingPopup*>(ui::QLMPopupManager::instance().currentPopup().get());
    if (auto beacon = std::dynamic_pointer_cast<iso::QLMIsoObjectTileView>(view); popup && beacon)
        popup->setTileView(beacon);
}

// A null view clears `_tileView` but leaves the old tile in place, so the id, the landmark's
// figures and storeRequirement still have a beacon to work with.
void StaffingPopup::setTileView(std::shared_ptr<iso::QLMIsoObjectTileView> view) {
    _tileView = std::move(view);
    if (_tileView) _tile = _tileView->objectTile();
}

// Gives null without a tile, or when the tile's info is of another type. Callers then fall back to
// zero figures or to the tile id as the name.
const iso::QLMIsoObjectTileInfo* StaffingPopup::info() const {
    return _tile ? dynamic_cast<const iso::QLMIsoObjectTileInfo*>(_tile->info().get()) : nullptr;
}

std::string StaffingPopup::tileId() const {
    return _tile && _tile->info() ? _tile->info()->tileId() : std::string();
}

std::string StaffingPopup::staffItemId() const {
    return std::string(STAFF_ITEM_PREFIX) + std::to_string(_chapter);
}

// Sizing and the list's mask are dealt with here and not in the constructor, since the popup joins
// the stage only after it has been built.
void StaffingPopup::onAddedToStage() {
    handleResize();
    if (_panelList) _panelList->refreshMask();
}

void StaffingPopup::setLandmarkInfo() {
    const auto* description = info();
    if (auto place = child("IsoReward_icn")) {
        _icon = components::TownObjectIcon::make(tileId(), place, static_cast<float>(ICON_EXTRA_SCALE));
        // The movie's own icon is hidden only once the real one has been made, so that the spot is
        // not left blank when there is none.
        if (_icon) place->setVisible(false);
    }
    if (auto place = child("XPReward_txt"))
        _xp = ui::QLMTextField::create(place, "+" + withCommas(description ? description->xp() : 0),
                                       centred(24));
    if (auto place = child("AppealReward_txt"))
        _appeal = ui::QLMTextField::create(place, "+" + withCommas(description ? description->appeal() : 0),
                                           centred(24));
}

// A bought position is tied to its index, while friends who said yes have no fixed place and fill
// the remaining positions from the back of their list. With 3 positions, index 0 bought and
// friends A and B, index 1 shows B and index 2 shows A.
void StaffingPopup::showStaffingPanels() {
    if (!_panelList) return;
    auto yes = _requirement.friendPositions();
    const auto* user = model::UserManager::instance().user();
    int needed = _tile ? _tile->friendsRequired() : 0;
    for (int i = 0; i < needed; ++i) {
        // A position the landmark's data does not name shows its number's key, never a gap.
        std::string wanted = std::to_string(i + 1), key = tileId() + "_POSITION_" + wanted;
        for (const auto& [id, title] : _positionKeys)
            if (id == wanted) {
                key = title;
                break;
            }
        auto panel = std::make_shared<components::StaffingPanel>(key);
        panel->position = i;
        _panelList->addPanel(panel);
        _panels.push_back(panel);
        if (_requirement.getBoughtStatus(i)) {
            panel->setBought();
        } else if (!yes.empty()) {
            auto response = yes.back();
            yes.pop_back();
            // Without a user no friend can be looked up, but the position is still taken, so the
            // panel gets an empty friend and is not marked open.
            panel->setFriendImage(user ? user->getFriendBySocialId(response.receiverId) : std::nullopt);
        } else {
            panel->setOpen();
        }
    }
}

// Held at 0 or above, so that a requirement with more positions filled than the landmark asks for
// cannot lead to a negative price.
int StaffingPopup::numUnstaffedPositions() const {
    const auto* description = info();
    return std::max(0, (description ? description->friends() : 0) - _requirement.positionsFilled());
}

// Multiplies the cost of the chapter's hire item by the open positions: a cost of 5 with 3 open
// gives 15. It is worked out on each call and so follows `_requirement`, while the price text
// keeps the figure it was built with.
int StaffingPopup::getBuyAllStaffingCost() const {
    const auto* item = data::ItemLibrary::instance().getItemByName(staffItemId());
    return item ? item->cost * numUnstaffedPositions() : 0;
}

// Only a weak reference is queued, so the wait does not keep a closed popup alive. The static cast
// fits because the reference was taken from this same object.
void StaffingPopup::later(std::function<void(StaffingPopup&)> act) {
    std::weak_ptr<tarnwick::ui::AnimPopup> self = weak_from_this();
    tarnwick::ui::StageContext::juggler().delayCall(
        [self, act = std::move(act)] {
            if (auto popup = std::static_pointer_cast<StaffingPopup>(self.lock());
                popup && !popup->isDisposed())
                act(*popup);
        },
        0);
}

// The remaining positions are wrapped in one item made up on the spot, so that the sale
// confirmation can show a single total for them.
void StaffingPopup::onBuyAll() {
    data::Item item;
    item.id = 1;
    item.premium = false;
    item.cost = getBuyAllStaffingCost();
    item.display = std::string(ALL_STAFFING);
    QLMConfig::traceString("User is attempting to purchase item: " + item.display);
    auto confirm = std::make_shared<SaleConfirmPopup>(item);
    // The listener captures a raw pointer because a shared one, stored in the overlay's own
    // listener, would make the overlay keep itself alive.
    const SaleConfirmPopup* raw = confirm.get();
    _overlaySubs.clear();
    _overlaySubs += confirm->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this, raw](rt::Event&) {
        // The choice is copied out while the overlay is still there, and acted on only after the
        // event has finished, since onBuyAllClose may close this popup and with it the overlay
        // that is still dispatching.
        std::string choice = raw->choice().value_or("");
        _overlaySubs.clear();
        later([choice](StaffingPopup& popup) { popup.onBuyAllClose(choice); });
    });
    addOverlay(confirm);
}

void StaffingPopup::onBuyAllClose(const std::string& choice) {
    if (choice != SaleConfirmPopup::OK) return;
    int price = getBuyAllStaffingCost();
    const auto* user = model::UserManager::instance().user();
    // A balance equal to the price is enough: 15 gold pays for a crew costing 15. With less gold,
    // or without a user, the gold list opens instead.
    if (user && user->gameCurrency >= price) {
        auto alive = _life.weak();
        services::DatabaseService::instance().call(
            "purchaseAllStaffing",
            [this, alive](const rt::Value& result) {
                if (alive) onAllStaffingPurchased(result);
            },
            staffItemId(), _requirement.id, false);
        return;
    }
    // The gold list holds this popup and shows it again when it closes.
    auto self = std::static_pointer_cast<ui::QLMPopup>(shared_from_this());
    ui::QLMPopupManager::instance().showPopup(std::make_shared<BuyGoldPopup>(self));
    close();
}

// The order matters here. The charge is worked out from the open positions before the hires join
// `_requirement`, the tile receives the requirement before its view is told to refresh, and the
// popup closes before the sign-in offer. An error code other than NONE returns ahead of all this,
// leaving the popup open and the user's gold untouched here.
void StaffingPopup::onAllStaffingPurchased(const rt::Value& result) {
    if (services::DatabaseService::errorCodeOf(result) != "NONE") return;
    model::UserManager::instance().handleStaffingPurchase(getBuyAllStaffingCost());
    const rt::Value& bought = result.get("data");
    if (bought.isList())
        for (const auto& record : bought.listItems())
            _requirement.boughtStaff.push_back(rt::fromValue<persist::BoughtStaff>(record));
    storeRequirement();
    if (_tileView) {
        if (STAFFING_CHANGED)
            STAFFING_CHANGED(*_tileView);
        else
            _tileView->updateStaffingState();
    }
    std::string id = tileId();
    // This reference keeps the popup alive through close(), which could otherwise release the last
    // one while the method is still running.
    auto keep = weak_from_this().lock();
    close();
    upsellAfterClose(id);
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Economy"}, {"action", "Beacon Completed With Gold"}});
}

// Edits a copy of the catalogue's list and hands it back only if an entry with the same id was
// found. A requirement the catalogue does not hold is not added to it and reaches the tile alone.
void StaffingPopup::storeRequirement() {
    if (_tile) _tile->staffingRequirement = _requirement;
    auto& library = data::StaffingLibrary::instance();
    auto reqs = library.reqs();
    bool found = false;
    for (auto& r : reqs)
        if (r.id == _requirement.id) {
            r = _requirement;
            found = true;
        }
    if (found) library.setReqs(std::move(reqs));
}

void StaffingPopup::askForHelp() {
    const auto* user = model::UserManager::instance().user();
    // Friends can only be asked by a user with a social id. Without one, the press asks the game
    // root for a login and ends there; the chooser opens on a later press.
    if (!user || user->socialId.empty()) {
        rt::Event login(std::string("FACEBOOK_LOGIN"));
        PurchaseRoot::instance().dispatch(login);
        return;
    }
    auto alive = _life.weak();
    // Granted or refused, the chooser opens.
    auto next = [this, alive] {
        if (alive && !isDisposed()) openChooser();
    };
    services::FacebookService::instance().CheckPermissionAndShowRequest(std::string(FRIENDS_PERMISSION), next,
                                                                        next);
}

// The chooser gets its own copy of the requirement, so a request recorded afterwards does not
// alter the list it shows. Subscriptions to an earlier chooser are dropped first, so that only the
// newest one reports here.
void StaffingPopup::openChooser() {
    auto self = std::static_pointer_cast<ui::QLMPopup>(shared_from_this());
    auto chooser = StaffingFriendSelectPopup::create(self, _requirement);
    _chooser = chooser;
    _chooserSubs.clear();
    _chooserSubs +=
        chooser->addEventListener(events::FriendSelectPopupEvent::FRIENDS_SELECTED, [this](rt::Event& e) {
            if (auto* chosen = dynamic_cast<events::FriendSelectPopupEvent*>(&e))
                onFriendsSelectedForGift(chosen->friends());
        });
    _chooserSubs +=
        chooser->addEventListener(AnimPopupEvent::POPUP_CLOSE, [this](rt::Event&) { onFriendSelectClose(); });
    ui::QLMPopupManager::instance().showPopup(chooser);
    close();
}

// An empty choice sends nothing and just closes the chooser. Otherwise the ids and the building's
// name are copied into the callback now, since it may have to finish without this popup, and the
// chooser closes without waiting for the server.
void StaffingPopup::onFriendsSelectedForGift(const std::vector<persist::QLMFriend>& friends) {
    std::vector<std::string> ids;
    for (const auto& f : friends) ids.push_back(f.socialId);
    if (!ids.empty()) {
        std::vector<rt::Value> list(ids.begin(), ids.end());
        auto alive = _life.weak();
        const auto* description = info();
        std::string building = description ? description->display() : tileId();
        // The friends hear of the request only once the server has recorded it, whether or not this
        // popup is still there.
        services::DatabaseService::instance().call(
            "sendHelpRequest",
            [this, alive, ids, building](const rt::Value& result) {
                if (services::DatabaseService::errorCodeOf(result) != "NONE") return;
                services::FacebookService::instance().sendStaffingRequest(ids, building);
                tarnwick::analytics::Analytics::instance().track(
                    {{"category", "Social"},
                     {"action", "Beacon Staffing Requested"},
                     {"label", "Staffing requests sent"},
                     {"value", static_cast<double>(ids.size())}});
                if (alive) onHelpRequested(result);
            },
            _requirement.id, 1, rt::Value::array(std::move(list)));
    }
    if (auto chooser = _chooser.lock()) chooser->close();
}

// Adding the recorded request to `_requirement` lets the next chooser opened from here take the
// friends just asked into account.
void StaffingPopup::onHelpRequested(const rt::Value& result) {
    if (services::DatabaseService::errorCodeOf(result) != "NONE") return;
    _requirement.helpRequests.push_back(rt::fromValue<persist::UserHelpRequest>(result.get("data")));
    storeRequirement();
}

void StaffingPopup::onFriendSelectClose() {
    _chooserSubs.clear();
    _chooser.reset();
}

void StaffingPopup::closeButton() {
    std::string id = tileId();
    auto keep = weak_from_this().lock();
    close();
    upsellAfterClose(id);
}

// Being static and given the id, it needs nothing from the popup that has just closed. The flag is
// set before the event goes out, so a listener that closes another staffing popup cannot set off a
// second offer.
void StaffingPopup::upsellAfterClose(const std::string& tileId) {
    if (tileId != UPSELL_BEACON || shownUpsellThisRun) return;
    shownUpsellThisRun = true;
    rt::Value data = rt::Value::object();
    data.set("first", false);
    rt::Event upsell(std::string("FACEBOOK_LOGIN_UPSELL"), false, data);
    PurchaseRoot::instance().dispatch(upsell);
}

void StaffingPopup::close() {
    // An open confirmation is taken down first, so it does not outlast the popup it belongs to.
    if (overlay()) removeOverlay();
    QLMPopup::close();
}

// The first test turns away repeated calls. The overlay, chooser and stage subscriptions go before
// the parts, so that events raised during the teardown no longer reach this popup through them.
// The texts leave the display tree while their pointers are still set, and the base class comes
// last because the steps above still use the popup's parts.
void StaffingPopup::onDispose() {
    if (isDisposed()) return;
    _overlaySubs.clear();
    _chooserSubs.clear();
    _chooser.reset();
    _stageSub = {};
    for (auto* text : {_title.get(), _positions.get(), _explainer.get(), _helpLabel.get(), _buyAllLabel.get(),
                       _price.get(), _xp.get(), _appeal.get()})
        if (text) text->removeFromParent(true);
    _title.reset();
    _positions.reset();
    _explainer.reset();
    _helpLabel.reset();
    _buyAllLabel.reset();
    _price.reset();
    _xp.reset();
    _appeal.reset();
    if (_panelList) _panelList->dispose();
    _panels.clear();
    if (_scrollBar) _scrollBar->dispose();
    for (auto* b : {_closeBtn.get(), _helpBtn.get(), _buyAllBtn.get()})
        if (b) b->dispose();
    if (_icon) _icon->dispose();
    _icon.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
