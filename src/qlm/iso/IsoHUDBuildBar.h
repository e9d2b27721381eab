// The bottom of the town screen in build mode: the commands of placing and editing town objects
// (cancel, move, rotate, select row, sell, store, shop, done), of which each mode shows a fixed set,
// laid out afresh on every mode change, 105 apart and centred on the bar's anchor; and a copy of
// the realms-map button that rises out of the bar when a finished building is completed, so that
// its appeal can fly to it. Every command is a call of the town engine or an event for the root;
// the bar changes nothing in the town itself.
//
// Sell and store act only when every selected object has its record in the player's town (an
// object just bought whose answer is still out has none): otherwise they end the placement and
// return the HUD to the town, as with no selection.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "qlm/iso/IsoHUDBar.h"
#include "qlm/iso/RealmMapButton.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class Tween;
}
namespace qlm::ui {
class GenericSmallPopup;
}

namespace qlm::iso {

class IsoHUDBuildBar : public IsoHUDBar {
public:
    static constexpr double PADDING = 105;
    static constexpr double DELAY_START_SECONDS = 5;
    static constexpr double RISE_SECONDS = 0.75;
    static constexpr double RISE_DISTANCE = 200;
    static constexpr double LATE_FALL_SECONDS = 2;

    IsoHUDBuildBar();
    ~IsoHUDBuildBar() override;

    void placeMode();
    void constructionMode();
    void pathMode();
    void moveMode();
    void selectionMode();
    // Shows exactly these buttons, in this order, and brings Done back enabled and in colour.
    void setActiveButtons(const std::vector<ui::QLMButton*>& buttons);
    void disableDone();
    void enableDone();
    void enableButtons() override;
    void disableButtons() override;
    // The Done button for "doneBtn", none for any other name.
    std::shared_ptr<rt::DisplayObject> getButton(const std::string& name) const override;
    // Raises the map button, runs the callback once it is up and lowers it 5 s later; a call while
    // it waits runs at once and moves the fall to 2 s after it, one while it rises is dropped.
    void tweenRealmUp(std::function<void()> callback);
    bool isRealmsMap() const { return realmsMapBtn != nullptr; }
    // The buttons shown now, left to right.
    std::vector<ui::QLMButton*> activeButtons() const;
    const std::shared_ptr<ui::QLMTextField>& labelOf(const ui::QLMButton* button) const;
    bool riseLocked() const { return _locked; }
    // The popup the last sell or store opened, if it is still open.
    std::shared_ptr<ui::GenericSmallPopup> confirmation() const { return _confirmation.lock(); }

    // The select-row rule and the two confirmations, as their buttons run them.
    void selectRow();
    void sellClicked();
    void storeClicked();
    void shopClicked();

    void onDispose() override;

    std::unique_ptr<ui::QLMButton> cancelBtn, moveBtn, rotateBtn, sellBtn, storeBtn, shopBtn, doneBtn, rowBtn;
    std::unique_ptr<RealmMapButton> realmsMapBtn;

private:
    struct Slot {
        ui::QLMButton* button;
        std::shared_ptr<ui::QLMTextField> label;
        float labelDx;
    };
    std::vector<ui::QLMButton*> pathSet() const;
    void endAsWithoutSelection() const;
    void confirm(const std::shared_ptr<ui::GenericSmallPopup>& popup, std::function<void()> onOk);
    void fall();

    std::vector<Slot> _slots;
    std::shared_ptr<rt::DisplayObject> _mapArt;
    float _mapArtY = 0;
    bool _locked = false;
    std::function<void()> _callback;
    std::shared_ptr<rt::Tween> _riseTween, _fallTween;
    std::weak_ptr<ui::GenericSmallPopup> _confirmation;
    rt::LifeToken _life;
};

}  // namespace qlm::iso
