// One cell of the town shop: a town object's picture, name (with the owned count in the inventory
// tab), price in gold or roses (on sale: the sale price, the old one struck through), build time,
// appeal, and one of three buttons: place, locked, sell. Whether the object can be taken now, is
// locked by level (and can be bought at once for roses), or is a beacon that quests have not
// unlocked or that the player already has, is decided once, when the panel is made; gold and roses
// are tested when it is touched.
//
// The panel never charges. It raises, on itself, BUY_ISO_OBJECT when the player takes the object
// (after a confirmation for a rose price) and CANT_AFFORD when the price it showed is out of reach;
// the price it tests is the price it shows, which the placement later takes. Its confirmation
// popups are overlays of the popup shown at the time; their answers are acted on a frame later,
// and never after the panel has been disposed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "qlm/QLMAssetWrapper.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/popups/components/TownObjectIcon.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/events/LifeToken.h"

namespace rt::particles {
class ParticleSystem;
}

namespace qlm::popups::components {

class ShopIsoPanel : public QLMAssetWrapper {
public:
    static constexpr std::string_view SYMBOL = "IsoPanel";
    static constexpr double SEAL_SECONDS = 0.5;
    static constexpr double CROSS_FADE_WAIT = 4;
    static constexpr double CROSS_FADE_SECONDS = 1;

    enum class State { Owned, BeaconLocked, BeaconFree, LevelLocked, Placeable };

    // `quantity` -1: for sale; 0 or more: the owned count. `seconds`, `cost` at 0 or less and
    // `appeal` below 0 show no build time, price or appeal.
    explicit ShopIsoPanel(std::shared_ptr<const iso::QLMIsoObjectTileInfo> info, int quantity = -1,
                          int seconds = -1, int cost = -1, int appeal = -1, bool premium = false);
    ~ShopIsoPanel() override;

    TownObjectIcon* isoIcon() const { return _icon.get(); }
    void setIsoIcon(std::unique_ptr<TownObjectIcon> icon);
    // Draws the object over "IsoIcon" (grey while the locked button shows).
    void loadIcon();
    void sparkleBuildButton();
    void removeSparkle();
    bool sparkling() const { return _sparkle != nullptr; }
    const std::string& tileId() const { return _tileId; }
    ui::QLMTextField* buildTimeTxt() const { return _buildTimeTxt.get(); }
    void setBuildTimeTxt(std::shared_ptr<ui::QLMTextField> text) { _buildTimeTxt = std::move(text); }
    float height() const override;
    void onDispose() override;

    const iso::QLMIsoObjectTileInfo& info() const { return *_info; }
    State state() const { return _state; }
    int quantity() const { return _quantity; }
    // The price shown and tested: the sale price on sale, else the cost given.
    int price() const { return _price; }
    bool onSale() const { return _onSale; }
    ui::QLMButton* placeBtn() const { return _placeBtn.get(); }
    ui::QLMButton* lockedBtn() const { return _lockedBtn.get(); }
    ui::QLMButton* sellBtn() const { return _sellBtn.get(); }
    ui::QLMTextField* nameTxt() const { return _nameTxt.get(); }
    ui::QLMTextField* costTxt() const { return _costTxt.get(); }
    ui::QLMTextField* oldCostTxt() const { return _oldCostTxt.get(); }
    ui::QLMTextField* appealTxt() const { return _appealTxt.get(); }
    ui::QLMTextField* saleTxt() const { return _saleTxt.get(); }
    ui::QLMTextField* buttonTxt() const { return _buttonTxt.get(); }
    ui::QLMTextField* getNowTxt() const { return _getNowTxt.get(); }
    ui::QLMTextField* sellTxt() const { return _sellTxt.get(); }
    std::shared_ptr<rt::DisplayObject> part(std::string_view name) const;

    // "59s", "1m", "2h": the build time rounded up to the unit; empty at 0 seconds or less.
    static std::string buildTimeText(int seconds);
    // The name with the owned count above 1; "Pumpkin to Carriage" gets a second blank.
    static std::string nameText(const std::string& display, int quantity);

private:
    void decideState();
    void applyState();
    void onTake();
    void onLocked();
    void onSell();
    void fadeSeal(float to);
    void startCrossFade();
    void raiseBuy();
    void raiseCantAfford(bool premium, int needed);
    // Calls `act` on the next frame while the panel lives.
    void later(std::function<void(ShopIsoPanel&)> act);
    std::shared_ptr<ui::QLMTextField> text(const char* child, std::string value,
                                           const ui::QLMTextField::Style& s);

    std::shared_ptr<const iso::QLMIsoObjectTileInfo> _info;
    std::string _tileId;
    int _quantity, _price = -1, _oldPrice = -1;
    bool _premium, _onSale = false, _beacon = false;
    State _state = State::Placeable;
    std::unique_ptr<ui::QLMButton> _placeBtn, _lockedBtn, _sellBtn;
    std::shared_ptr<ui::QLMTextField> _nameTxt, _buildTimeTxt, _costTxt, _oldCostTxt, _appealTxt, _saleTxt,
        _buttonTxt, _getNowTxt, _sellTxt;
    std::shared_ptr<rt::DisplayObject> _seal, _strike;
    std::unique_ptr<TownObjectIcon> _icon;
    std::shared_ptr<rt::particles::ParticleSystem> _sparkle;
    rt::SubscriptionBag _overlaySubs;
    rt::LifeToken _life;
};

}  // namespace qlm::popups::components
