// One panel of the satchel: a power-up, an ink bottle or the sun gems, with its count. An ink
// bottle that may be used when the panel is made gets a use button: a use shows the bottle gone at
// once, flies the ink to the top bar (1.5 s) and then consumes the bottle through the player-state
// manager; the use button hides as soon as the ink would reach the maximum, and whenever a change
// of ink leaves the bottle unusable. When the count has reached 0 after a use the panel raises
// "REFRESH", on which its satchel rebuilds its panels; the satchel keeps the panel alive through
// that dispatch.
#pragma once

#include <memory>
#include <optional>

#include "qlm/QLMAssetWrapper.h"
#include "qlm/persist/RemoteItem.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/events/LifeToken.h"

namespace qlm::popups::components {

class ShopItemPanel : public QLMAssetWrapper {
public:
    static constexpr std::string_view REFRESH = "REFRESH";
    static constexpr std::string_view SYMBOL = "IsoPanel";

    explicit ShopItemPanel(std::optional<persist::RemoteItem> item, int quantity = 1, bool sunGem = false);
    ~ShopItemPanel() override;

    const std::optional<persist::RemoteItem>& item() const { return _item; }
    int quantity() const { return _quantity; }
    bool sunGem() const { return _sunGem; }
    ui::QLMTextField* nameTxt() const { return _nameTxt.get(); }
    ui::QLMButton* useBtn() const { return _useBtn.get(); }
    ui::QLMTextField* useTxt() const { return _useTxt.get(); }
    // True while the use button and its label show.
    bool canUse() const;
    std::shared_ptr<rt::DisplayObject> part(std::string_view name) const;

    // The icon child a panel shows: by item id, "SungemIcon" for the sun gems; empty for another.
    static std::string_view iconFor(const std::optional<persist::RemoteItem>& item, bool sunGem);

    void onDispose() override;

private:
    void onUse();
    void hideUse();
    void refreshName();

    std::optional<persist::RemoteItem> _item;
    int32_t _quantity;
    bool _sunGem;
    std::shared_ptr<ui::QLMTextField> _nameTxt, _useTxt;
    std::unique_ptr<ui::QLMButton> _useBtn;
    rt::Subscription _energySub;
    rt::LifeToken _life;
};

}  // namespace qlm::popups::components
