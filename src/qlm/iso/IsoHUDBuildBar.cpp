/*
 * Wires the build bar's art to the town engine. The constructor turns each command's art into a
 * button with a hover label and records the pair in _slots, the list that layout, lookup and
 * disposal all work from. Mode methods only choose an ordered list of buttons and hand it to
 * setActiveButtons, which places them. Clicks look the engine up afresh through IsoHUDNeighbours,
 * so a missing engine is tolerated; sell and store first check the town records and then ask
 * through a popup. The map button has its own cycle, tweenRealmUp then fall, guarded by _locked.
 */
#include "qlm/iso/IsoHUDBuildBar.h"

#include <algorithm>

#include "com/tarnwick/iso/IsoPlacementController.h"
#include "com/tarnwick/iso/IsoTile.h"
#include "com/tarnwick/iso/IsoTileInfo.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/iso/IsoWorldView.h"
#include "com/tarnwick/ui/AnimPopup.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStage.h"
#include "qlm/data/Item.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/render/ColorMatrixFilter.h"
#include "runtime/render/GlowFilter.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::iso {

using tarnwick::iso::IsoTileView;
using tarnwick::ui::AnimButtonEvent;

namespace {
constexpr std::string_view PATH = "path";
constexpr std::string_view BEACON = "beacon";
constexpr int STORE_FLAIR_FRAME = 11;

// Chooses between the two sets of mode layouts: true for the Facebook version, false for any
// other.
bool web() {
    return QLMStage::VERSION == QLMStage::FACEBOOK;
}
// Tests each link before following it, so an empty cell or a view without a model or info counts
// as not in the subgroup. selectRow relies on this to stop at the end of a path.
bool inSubgroup(const std::shared_ptr<IsoTileView>& view, std::string_view subgroup) {
    return view && view->model() && view->model()->info() &&
           view->model()->info()->belongsToSubgroup(subgroup);
}
bool hasGroup(const QLMIsoEngine& engine) {
    return engine.multiSelection() && !engine.multiSelection()->empty();
}
// The selected objects: the multi-selection when it holds any, else the selection alone.
QLMIsoEngine::TileViews selected(const QLMIsoEngine& engine) {
    // Without a group the list still has one entry, and that entry may be null. Its size therefore
    // does not tell whether something is selected; callers test currentSelection first and each
    // view again in their loops.
    if (hasGroup(engine)) return *engine.multiSelection();
    return {engine.currentSelection()};
}
// The item of the player's town record at the object's cell, when there is one.
std::optional<data::Item> recordItem(const IsoTileView& view) {
    if (!view.model()) return std::nullopt;
    // The lookup goes by cell, not by the object's own id: it gives whatever record the town holds
    // at the model's present x and z. Each missing link of the record gives an empty result.
    auto* record = model::UserManager::instance().getTownTileAt(view.model()->x(), view.model()->z());
    if (!record || !record->isoTile || !record->isoTile->item) return std::nullopt;
    return data::Item::fromRemoteItem(*record->isoTile->item);
}
}  // namespace

IsoHUDBuildBar::IsoHUDBuildBar() : IsoHUDBar(art("BuildTab"), {0.5f, 1}, {0, 0}) {
    auto& tab = *fluid()->getChildAt(0);
    struct Command {
        std::unique_ptr<ui::QLMButton>* button;
        const char *child, *labelChild, *key;
    };
    // Each row ties a button member to its art, its label's art and its text key. The loop fills
    // the members through these pointers, so a new command needs a row here, and also an entry in
    // the disposal list of onDispose.
    const Command commands[] = {{&cancelBtn, "Cancel_Btn", "Cancel_txt", "UI_CANCEL"},
                                {&moveBtn, "MoveBtn", "Move_txt", "UI_MOVE"},
                                {&rotateBtn, "RotateBtn", "Rotate_txt", "UI_ROTATE"},
                                {&rowBtn, "SelectRow_Btn", "SelectRow_txt", "UI_SELECT_ROW"},
                                {&sellBtn, "SellBtn", "Sell_txt", "UI_SELL"},
                                {&storeBtn, "InventoryBtn", "Inventory_txt", "UI_STORE"},
                                {&shopBtn, "Shop_Btn", "Shop_txt", "UI_BUILD"},
                                {&doneBtn, "DoneBtn", "Done_txt", "DONE"}};
    for (const auto& c : commands) {
        *c.button = std::make_unique<ui::QLMButton>(part(tab, c.child));
        auto text = label(part(tab, c.labelChild), c.key, 20, false, false);
        // These two labels get a larger box, moved back by about half the growth so that it stays
        // roughly centred. A rotate label of 60 by 20 at (100, 50) becomes 85 by 30 at (88, 45).
        // This must come before the slot is recorded, because labelDx is measured from the final
        // position.
        if (c.button == &rotateBtn || c.button == &storeBtn) {
            text->setSize(text->width() + 25, text->height() + 10);
            text->setX(text->x() - (c.button == &rotateBtn ? 12.0f : 10.0f));
            text->setY(text->y() - 5);
        }
        showOnHover(**c.button, text);
        // labelDx keeps the label's distance from its button as drawn in the art, so the label can
        // follow when the button moves. With the button at 40 and the label at 10 it is -30; a
        // button later placed at 105 puts its label at 75.
        _slots.push_back({c.button->get(), text, text->x() - (*c.button)->asset()->x()});
    }
    auto hideLabel = [this](const ui::QLMButton* b) {
        if (auto& l = labelOf(b)) l->setVisible(false);
    };
    // Hides the label before running the action, since the action may change the mode and move or
    // hide the button under the pointer. The handler refers to the button and to this bar, which
    // is why onDispose clears _subs before it resets the buttons.
    auto on = [this, hideLabel](ui::QLMButton& b, std::function<void()> action) {
        _subs += b.addEventListener(AnimButtonEvent::BUTTON_CLICK, [hideLabel, &b, action](rt::Event&) {
            hideLabel(&b);
            action();
        });
    };
    auto engine = [] { return IsoHUDNeighbours::instance().engine(); };
    on(*cancelBtn, [engine] {
        if (auto* e = engine()) e->cancelSelected();
    });
    on(*moveBtn, [engine] {
        if (auto* e = engine()) e->moveSelected();
    });
    on(*rotateBtn, [engine] {
        if (auto* e = engine()) e->rotateSelected();
    });
    on(*doneBtn, [engine] {
        if (auto* e = engine()) e->doneSelected();
    });
    on(*sellBtn, [this] { sellClicked(); });
    on(*storeBtn, [this] { storeClicked(); });
    on(*shopBtn, [this] { shopClicked(); });
    _subs += rowBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { selectRow(); });

    // The map art is optional; without it realmsMapBtn and _mapArt stay null and tweenRealmUp just
    // runs its callback. The button is disabled because this copy is only for show. _mapArtY keeps
    // the raised position, and the art starts RISE_DISTANCE below it.
    if (auto map = findChild(tab, "MapBtn")) {
        realmsMapBtn = std::make_unique<RealmMapButton>(map, false, std::string(RealmMapButton::SLOW_LOAD));
        dynamic_cast<rt::DisplayObjectContainer&>(tab).addChild(realmsMapBtn->asset());
        realmsMapBtn->disable();
        _mapArt = map;
        _mapArtY = map->y();
        map->setY(_mapArtY + static_cast<float>(RISE_DISTANCE));
    }
}

IsoHUDBuildBar::~IsoHUDBuildBar() = default;

// Returns a reference, hence the static empty pointer for a button that has no slot. A found
// reference points into _slots and must not be kept past disposal, which clears that list.
const std::shared_ptr<ui::QLMTextField>& IsoHUDBuildBar::labelOf(const ui::QLMButton* button) const {
    static const std::shared_ptr<ui::QLMTextField> none;
    for (const auto& s : _slots)
        if (s.button == button) return s.label;
    return none;
}

// The order is the order on screen, left to right. Rotate is left out, while select row appears in
// no other set.
std::vector<ui::QLMButton*> IsoHUDBuildBar::pathSet() const {
    return {shopBtn.get(), moveBtn.get(), rowBtn.get(), storeBtn.get(), sellBtn.get(), doneBtn.get()};
}

void IsoHUDBuildBar::placeMode() {
    if (web())
        setActiveButtons({cancelBtn.get(), shopBtn.get()});
    else
        setActiveButtons({cancelBtn.get(), shopBtn.get(), doneBtn.get()});
}

// Outside the web version this is the same set as in placeMode; on the web, move takes the place
// of cancel.
void IsoHUDBuildBar::constructionMode() {
    if (web())
        setActiveButtons({moveBtn.get(), shopBtn.get(), doneBtn.get()});
    else
        setActiveButtons({cancelBtn.get(), shopBtn.get(), doneBtn.get()});
}

void IsoHUDBuildBar::pathMode() {
    setActiveButtons(pathSet());
}

void IsoHUDBuildBar::moveMode() {
    if (web()) {
        // On the web the set of buttons stays as it is and the move button only gets a yellow
        // glow. The next setActiveButtons takes the glow off again.
        if (moveBtn && moveBtn->asset())
            moveBtn->asset()->setFilter(std::make_shared<rt::GlowFilter>(0xFFFF00, 1.0f, 1.0f, 0.5f));
        return;
    }
    // A single selected path tile keeps the path commands. A group, even one made of path tiles,
    // gets the general set with rotate.
    auto* engine = IsoHUDNeighbours::instance().engine();
    if (engine && !hasGroup(*engine) && inSubgroup(engine->currentSelection(), PATH))
        setActiveButtons(pathSet());
    else
        setActiveButtons({shopBtn.get(), rotateBtn.get(), storeBtn.get(), sellBtn.get(), doneBtn.get()});
}

// Acts on the web only; elsewhere the buttons shown before the selection stay in place.
void IsoHUDBuildBar::selectionMode() {
    if (web())
        setActiveButtons(
            {shopBtn.get(), moveBtn.get(), rotateBtn.get(), storeBtn.get(), sellBtn.get(), doneBtn.get()});
}

void IsoHUDBuildBar::setActiveButtons(const std::vector<ui::QLMButton*>& buttons) {
    // After disposal _slots is empty and the button pointers are null, so the width read from
    // cancelBtn below would fail without this return.
    if (isDisposed() || _slots.empty()) return;
    if (moveBtn && moveBtn->asset() && moveBtn->asset()->filter()) moveBtn->asset()->setFilter(nullptr);
    // Every accepted change of buttons re-enables Done, so a caller that wants it greyed must call
    // disableDone after choosing the mode, not before.
    enableDone();
    const double n = static_cast<double>(buttons.size());
    const double w = cancelBtn->asset()->width();
    for (const auto& slot : _slots) {
        auto it = std::find(buttons.begin(), buttons.end(), slot.button);
        auto& asset = *slot.button->asset();
        if (it == buttons.end()) {
            asset.setVisible(false);
            continue;
        }
        double k = static_cast<double>(it - buttons.begin());
        asset.setVisible(true);
        // Each button gets a cell of PADDING, the row of cells is centred on 0, and half of
        // cancel's width is added for every button alike. With three buttons and a width of 105
        // the positions are -105, 0 and 105; with two they are -52.5 and 52.5.
        asset.setX(static_cast<float>(-(PADDING * n) / 2 + PADDING * k + w / 2));
        if (slot.label) slot.label->setX(asset.x() + slot.labelDx);
    }
}

std::vector<ui::QLMButton*> IsoHUDBuildBar::activeButtons() const {
    std::vector<ui::QLMButton*> shown;
    for (const auto& s : _slots)
        if (s.button->asset() && s.button->asset()->visible()) shown.push_back(s.button);
    // _slots is in order of creation, which differs from the order on screen, so the result is
    // sorted by x.
    std::sort(shown.begin(), shown.end(),
              [](ui::QLMButton* a, ui::QLMButton* b) { return a->asset()->x() < b->asset()->x(); });
    return shown;
}

void IsoHUDBuildBar::disableDone() {
    if (!doneBtn || doneBtn->disabled()) return;
    doneBtn->disable();
    // A saturation of -1 takes the colour out. The early return above keeps a second call from
    // building another filter.
    doneBtn->asset()->setFilter(
        std::make_shared<rt::ColorMatrixFilter>(rt::ColorMatrixFilter::saturation(-1)));
}

void IsoHUDBuildBar::enableDone() {
    if (!doneBtn || !doneBtn->disabled()) return;
    doneBtn->enable();
    doneBtn->asset()->setFilter(nullptr);
}

// Shop and select row are not in this list or in that of disableButtons, so both keep their state
// when the bar is switched off and on.
void IsoHUDBuildBar::enableButtons() {
    for (auto* b :
         {cancelBtn.get(), doneBtn.get(), moveBtn.get(), rotateBtn.get(), sellBtn.get(), storeBtn.get()})
        if (b) b->enable();
}

void IsoHUDBuildBar::disableButtons() {
    for (auto* b :
         {cancelBtn.get(), doneBtn.get(), moveBtn.get(), rotateBtn.get(), sellBtn.get(), storeBtn.get()})
        if (b) b->disable();
}

std::shared_ptr<rt::DisplayObject> IsoHUDBuildBar::getButton(const std::string& name) const {
    if (name == "doneBtn" && doneBtn) return doneBtn->asset();
    return nullptr;
}

void IsoHUDBuildBar::selectRow() {
    auto* engine = IsoHUDNeighbours::instance().engine();
    // An existing group is left alone, so pressing the button again does not grow or replace it.
    if (!engine || hasGroup(*engine)) return;
    auto selection = engine->currentSelection();
    if (!inSubgroup(selection, PATH) || !selection->model() || !engine->worldView()) return;
    const auto& world = *engine->worldView();
    const int x = selection->model()->x(), z = selection->model()->z();
    // Collects path tiles from the cell next to the selection outwards and stops at the first cell
    // that holds none, so a gap ends the run even if the path goes on behind it.
    auto walk = [&](int dx, int dz) {
        QLMIsoEngine::TileViews run;
        for (int step = 1;; ++step) {
            auto found = world.getObjectAt(x + dx * step, z + dz * step);
            if (!inSubgroup(found, PATH)) break;
            run.push_back(found);
        }
        return run;
    };
    QLMIsoEngine::TileViews row{selection};
    // The row along z wins, and x is tried only if z added nothing. With paths at (4,2), (4,3),
    // (4,5) and (5,3) and (4,3) selected, the row is (4,3) and (4,2): (4,4) is empty, and (5,3) is
    // never looked at. A lone tile becomes a group of one.
    for (auto [dx, dz] : {std::pair{0, 1}, std::pair{0, -1}})
        for (auto& v : walk(dx, dz)) row.push_back(v);
    if (row.size() == 1)
        for (auto [dx, dz] : {std::pair{1, 0}, std::pair{-1, 0}})
            for (auto& v : walk(dx, dz)) row.push_back(v);
    engine->setMultiselection(row);
    selectionMode();
}

// The common way out of sell and store when they can't act: placement is stopped first and the HUD
// goes back to its "iso" mode afterwards.
void IsoHUDBuildBar::endAsWithoutSelection() const {
    if (auto* engine = IsoHUDNeighbours::instance().engine()) engine->stopPlacement();
    IsoHUDNeighbours::instance().setHudMode("iso");
}

void IsoHUDBuildBar::confirm(const std::shared_ptr<ui::GenericSmallPopup>& popup,
                             std::function<void()> onOk) {
    _confirmation = popup;
    // The handler is attached to the popup itself, so it holds the popup weakly; a strong pointer
    // would make the popup keep itself alive. _confirmation is weak too, so the bar does not
    // prolong the popup's life. onOk runs only if the choice was OK; closing in another way does
    // nothing.
    std::weak_ptr<ui::GenericSmallPopup> weak = popup;
    auto sub = std::make_shared<rt::Subscription>();
    *sub = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [weak, onOk, sub](rt::Event&) {
        auto p = weak.lock();
        bool ok = p && p->choice() == ui::GenericSmallPopup::OK;
        sub->cancel();
        if (ok) onOk();
    });
    ui::QLMPopupManager::instance().showPopup(popup);
}

void IsoHUDBuildBar::sellClicked() {
    auto* engine = IsoHUDNeighbours::instance().engine();
    if (!engine || !engine->currentSelection()) {
        endAsWithoutSelection();
        return;
    }
    long long value = 0;
    // All records are checked before anything is shown, so one object without a record stops the
    // whole sale. The values are summed for the popup: two objects worth 5 and 7 are offered for
    // 12.
    for (const auto& view : selected(*engine)) {
        auto item = view ? recordItem(*view) : std::nullopt;
        if (!item) {
            endAsWithoutSelection();
            return;
        }
        value += item->getSellCost();
    }
    auto& text = tarnwick::utils::Localization::instance();
    // Beacons can't be sold, so the player gets a notice with no sell handler behind it. It is
    // shown directly, not through confirm, and the selection and the mode stay as they are.
    if (inSubgroup(engine->currentSelection(), BEACON)) {
        auto notice = std::make_shared<ui::GenericSmallPopup>(
            text.getString("CANT_SELL_BEACONS"), text.getString("BEACONS_CAN_BE"), text.getString("OK"));
        _confirmation = notice;
        ui::QLMPopupManager::instance().showPopup(notice);
        return;
    }
    auto popup =
        std::make_shared<ui::GenericSmallPopup>(text.getString("SELL"), text.getString("SELL_FOR"),
                                                text.getString("YES"), std::to_string(value), "Gold");
    confirm(popup, [] {
        // The engine is looked up again because this runs when the popup closes, by which time the
        // one from the click may be gone.
        if (auto* e = IsoHUDNeighbours::instance().engine()) e->sellSelected();
        IsoHUDNeighbours::instance().setHudMode("iso");
    });
}

void IsoHUDBuildBar::storeClicked() {
    auto* engine = IsoHUDNeighbours::instance().engine();
    if (!engine || !engine->currentSelection()) {
        endAsWithoutSelection();
        return;
    }
    std::optional<data::Item> named;
    for (const auto& view : selected(*engine)) {
        auto item = view ? recordItem(*view) : std::nullopt;
        if (!item) {
            endAsWithoutSelection();
            return;
        }
        // The popup names one object, the current selection, even if a whole group will be stored.
        // If the group does not contain that selection, its record is looked up separately below.
        if (view == engine->currentSelection()) named = item;
    }
    if (!named) named = recordItem(*engine->currentSelection());
    if (!named) {
        endAsWithoutSelection();
        return;
    }
    auto& text = tarnwick::utils::Localization::instance();
    std::string name = text.getString(named->display);
    auto popup = std::make_shared<ui::GenericSmallPopup>(
        text.getString("STORE"), " " + text.getString("DO_YOU_WANT_TO_STORE", {{"name", name}}),
        text.getString("YES"), std::nullopt, "Gold", STORE_FLAIR_FRAME);
    confirm(popup, [] {
        if (auto* e = IsoHUDNeighbours::instance().engine()) e->storeSelected();
        IsoHUDNeighbours::instance().setHudMode("iso");
    });
}

void IsoHUDBuildBar::shopClicked() {
    auto* engine = IsoHUDNeighbours::instance().engine();
    std::string id;
    if (engine) {
        // The object being placed gives the id first, and a current selection overrides it. With
        // neither, the event carries an empty id, not an absent one.
        auto* controller = engine->placementController();
        if (controller && controller->tileToPlaceView() && controller->tileToPlaceView()->model())
            id = controller->tileToPlaceView()->model()->info()->tileId();
        if (auto sel = engine->currentSelection(); sel && sel->model()) id = sel->model()->info()->tileId();
    }
    IsoHUDEvent shop(std::string(IsoHUDEvent::SHOP_CLICK), true, false, id);
    // The event goes out while the placement is still active, and the id was read before that;
    // stopPlacement comes after. The engine is looked up again since a listener may have changed
    // it.
    if (asset()) asset()->dispatchEvent(shop);
    if (auto* e = IsoHUDNeighbours::instance().engine()) e->stopPlacement();
    IsoHUDNeighbours::instance().setHudMode("iso");
}

void IsoHUDBuildBar::tweenRealmUp(std::function<void()> callback) {
    if (!_locked) {
        _locked = true;
        _callback = std::move(callback);
        // With no map art there is nothing to raise. The lock is released before the callback
        // runs, so the callback may itself call tweenRealmUp.
        if (!realmsMapBtn || !_mapArt) {
            auto run = std::move(_callback);
            _locked = false;
            if (run) run();
            return;
        }
        _riseTween = std::make_shared<rt::Tween>(_mapArt, RISE_SECONDS);
        _riseTween->animate(_mapArt.get(), &rt::DisplayObject::y, &rt::DisplayObject::setY, _mapArtY);
        // The juggler also holds the tween, so the completion could come after the bar's end; the
        // life token keeps it from touching a disposed bar.
        auto alive = _life.weak();
        _riseTween->setOnComplete([this, alive] {
            if (alive) fall();
        });
        tarnwick::ui::StageContext::juggler().add(_riseTween);
        return;
    }
    if (!_fallTween) return;  // still rising: dropped
    if (callback) callback();
    // During the delay currentTime counts up from minus the delay, so elapsed is the time already
    // waited. Four seconds into the 5 s wait, currentTime is -1, elapsed is 4 and the new delay 6,
    // which leaves 2 s. Once the fall is moving, elapsed exceeds the delay and the tween is left
    // alone.
    double elapsed = _fallTween->delay() + _fallTween->currentTime();
    if (elapsed <= _fallTween->delay()) _fallTween->setDelay(elapsed + LATE_FALL_SECONDS);
}

void IsoHUDBuildBar::fall() {
    // The callback is moved out first, so the member is empty while it runs. _fallTween does not
    // exist yet at this point, so a tweenRealmUp made from inside the callback is dropped. The
    // callback may also dispose the bar, hence the check after it.
    auto run = std::move(_callback);
    _callback = nullptr;
    if (run) run();
    if (isDisposed() || !_mapArt) return;
    _fallTween = std::make_shared<rt::Tween>(_mapArt, RISE_SECONDS);
    _fallTween->setDelay(DELAY_START_SECONDS);
    _fallTween->animate(_mapArt.get(), &rt::DisplayObject::y, &rt::DisplayObject::setY,
                        _mapArtY + static_cast<float>(RISE_DISTANCE));
    auto alive = _life.weak();
    _fallTween->setOnComplete([this, alive] {
        if (!alive) return;
        // Only here, with the art down again, does the cycle end; the next tweenRealmUp then
        // starts a new rise.
        _riseTween.reset();
        _fallTween.reset();
        _locked = false;
    });
    tarnwick::ui::StageContext::juggler().add(_fallTween);
}

void IsoHUDBuildBar::onDispose() {
    // Ending the life token and the subscriptions comes first, so that no tween completion or
    // click reaches a half-disposed bar. _slots holds raw button pointers and is cleared before
    // the buttons are reset. The buttons go without their art, which belongs to the bar's own art.
    _life.end();
    _subs.clear();
    if (_riseTween) _riseTween->rewindAndDrop();
    if (_fallTween) _fallTween->rewindAndDrop();
    _riseTween.reset();
    _fallTween.reset();
    _callback = nullptr;
    if (realmsMapBtn) realmsMapBtn->dispose();
    realmsMapBtn.reset();
    for (auto& s : _slots)
        if (s.label) s.label->removeFromParent(true);
    _slots.clear();
    for (auto* b : {&cancelBtn, &moveBtn, &rotateBtn, &sellBtn, &storeBtn, &shopBtn, &doneBtn, &rowBtn}) {
        if (*b) (*b)->disposeButtonButNotAsset();
        b->reset();
    }
    _mapArt.reset();
    IsoHUDBar::onDispose();
}

}  // namespace qlm::iso
