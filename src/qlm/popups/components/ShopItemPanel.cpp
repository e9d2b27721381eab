/*
 * Turns the "IsoPanel" movie into a satchel panel by hiding the parts listed in the constructor
 * and showing at most one of five icons. A use has two halves: onUse lowers the shown count and
 * announces the ink with startPour, then the callback given to InkUseAnimation::play calls endPour
 * and consumes the bottle. Between the halves the button stays disabled. Code that runs after the
 * click tests the life token and isDisposed before it touches the panel, because the panel may
 * close while the ink is flying.
 */
#include "qlm/popups/components/ShopItemPanel.h"

#include <cstdlib>
#include <stdexcept>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/Item.h"
#include "qlm/data/ItemTypes.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/components/InkUseAnimation.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

namespace qlm::popups::components {

using tarnwick::ui::AnimButtonEvent;

namespace {

// Runs while the base class is being initialised, so a missing library throws before any member of
// the panel exists.
std::shared_ptr<rt::DisplayObject> panelMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::SHOP_UI, ShopItemPanel::SYMBOL);
    if (!movie) throw std::logic_error("[ShopItemPanel] the shop library is not loaded");
    return movie;
}

// False for an empty item, which lets callers dereference the item after this test in the same &&
// chain.
bool inkBottle(const std::optional<persist::RemoteItem>& item) {
    return item &&
           (item->type == data::ItemTypes::ENERGY_GIFT || item->type == data::ItemTypes::ENERGY_STORE);
}

// The top bar's ink icon on the stage, while the bar is up.
std::optional<rt::Point> inkIcon() {
    // Handed to the animation as a function, not as a point; without a top bar or its asset it
    // yields no point.
    auto* bar = ui::QLMPopupManager::instance().currentTopBar();
    if (!bar || !bar->asset()) return std::nullopt;
    auto icon = tarnwick::core::AnimMovieWrapper::findChild(*bar->asset(), "Ink_icon");
    return InkUseAnimation::centreOf(icon.get());
}

}  // namespace

// The names are child names of the movie and are compared with the constructor's list, so a
// spelling such as "MutliplierIcon" has to stay the same in both. The sun gem flag wins over an
// item.
std::string_view ShopItemPanel::iconFor(const std::optional<persist::RemoteItem>& item, bool sunGem) {
    if (sunGem) return "SungemIcon";
    if (!item) return {};
    const std::string& id = item->internalId;
    if (id == "multiplierHint") return "MutliplierIcon";
    if (id == "swapperHint") return "SwapperIcon";
    if (id == "magnifyingGlassHint") return "MagnifyingIcon";
    if (id == "Energy2" || id == "Energy10" || id == "Energy20" || id == "Energy50") return "EnergyIcon";
    return {};
}

std::shared_ptr<rt::DisplayObject> ShopItemPanel::part(std::string_view name) const {
    return asset() ? findChild(*asset(), name) : nullptr;
}

ShopItemPanel::ShopItemPanel(std::optional<persist::RemoteItem> item, int quantity, bool sunGem)
    : QLMAssetWrapper(panelMovie()), _item(std::move(item)), _quantity(quantity), _sunGem(sunGem) {
    for (const char* hidden :
         {"SellBtn", "LockedSealIcon", "SaleIcon", "SaleText", "GoldIcon", "TreeIcon", "TimeIcon", "CostText",
          "EnchantmentText", "BuildTimeText", "IsoIcon", "CrystalIcon", "LockedBtn", "LockedTxt"})
        if (auto p = part(hidden)) p->setVisible(false);
    // An empty name matches none of the five, so an unknown item shows no icon; "Energy10" shows
    // "EnergyIcon" and hides the other four.
    std::string_view icon = iconFor(_item, _sunGem);
    for (const char* name : {"MutliplierIcon", "SwapperIcon", "MagnifyingIcon", "EnergyIcon", "SungemIcon"})
        if (auto p = part(name)) p->setVisible(icon == name);

    ui::QLMTextField::Style name;
    name.size = 20;
    name.bold = true;
    name.hAlign = rt::HAlign::Center;
    name.heavyDropShadow = true;
    if (auto placeholder = part("NameText")) _nameTxt = ui::QLMTextField::create(placeholder, "", name);
    refreshName();

    auto& users = model::UserManager::instance();
    bool usable = inkBottle(_item) && users.canConsumeItem(data::Item::fromRemoteItem(*_item));
    auto button = part("PlaceBtn");
    auto label = part("PlaceTxt");
    if (usable && button) {
        _useBtn = std::make_unique<ui::QLMButton>(button);
        _subs += _useBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onUse(); });
        if (label) {
            ui::QLMTextField::Style use;
            use.size = 22;
            use.hAlign = rt::HAlign::Center;
            use.vAlign = rt::VAlign::Center;
            _useTxt = ui::QLMTextField::create(
                label, tarnwick::utils::Localization::instance().getString("USE"), use);
            _useTxt->setTouchable(false);
        }
    } else {
        if (button) button->setVisible(false);
        if (label) label->setVisible(false);
    }
    // This listener only hides the button. A bottle that becomes usable later gets no button until
    // a new panel is made.
    if (inkBottle(_item))
        _energySub = users.addEventListener(events::UserStatChangeEvent::ENERGY_CHANGE, [this](rt::Event&) {
            if (canUse() &&
                !model::UserManager::instance().canConsumeItem(data::Item::fromRemoteItem(*_item)))
                hideUse();
        });
}

// Callbacks still waiting hold a weak token; ending it makes them skip the destroyed panel.
ShopItemPanel::~ShopItemPanel() {
    _life.end();
}

bool ShopItemPanel::canUse() const {
    return _useBtn && _useBtn->asset() && _useBtn->asset()->visible();
}

// The count is added even at 1: a bottle reads as its localised name followed by " (x1)".
void ShopItemPanel::refreshName() {
    if (!_nameTxt) return;
    auto& loc = tarnwick::utils::Localization::instance();
    std::string name = _sunGem ? loc.getString("SUNGEM") : _item ? loc.getString(_item->displayName) : "";
    _nameTxt->setText(name + " (x" + std::to_string(_quantity) + ")");
}

void ShopItemPanel::hideUse() {
    if (_useBtn && _useBtn->asset()) _useBtn->asset()->setVisible(false);
    if (_useTxt) _useTxt->setVisible(false);
}

void ShopItemPanel::onUse() {
    if (!_item || !_useBtn || _useBtn->disabled()) return;
    auto& users = model::UserManager::instance();
    // A bottle poured from another panel already fills the inkwell.
    if (!users.canStartPour(data::Item::fromRemoteItem(*_item))) {
        hideUse();
        return;
    }
    // The count drops before the bottle is really consumed; giveBack restores it on a refusal.
    _quantity -= 1;
    refreshName();
    rt::Point from{0, 0};
    if (auto icon = part("EnergyIcon")) from = InkUseAnimation::topCentreOf(*icon);
    int value = std::atoi(_item->value.c_str());
    auto* user = users.user();
    // Read before startPour, so this bottle's value is added by hand: 20 held, 5 on its way and a
    // value of 10 make 35, and the button hides if the maximum is 35 or less. The cast widens the
    // whole sum, so it can't overflow an int.
    if (user &&
        static_cast<long long>(user->energy()) + users.inkOnItsWay() + value >= QLMConstants::ENERGY_MAX)
        hideUse();
    users.startPour(value);
    // onUse returns early on a disabled button, so one panel runs one pour at a time.
    _useBtn->disable();
    auto alive = _life.weak();
    persist::RemoteItem bottle = *_item;
    // A bottle the model or the server refuses is the panel's again.
    auto giveBack = [this, alive] {
        if (!alive || isDisposed()) return;
        _quantity += 1;
        refreshName();
    };
    // The pour is ended and the bottle consumed before the panel is tested, so closing the satchel
    // in mid-flight still spends the bottle. For that reason the bottle and its value are captured
    // as copies.
    InkUseAnimation::play(from, inkIcon, [this, alive, bottle, value, giveBack] {
        auto& manager = model::UserManager::instance();
        manager.endPour(value);
        bool used = manager.consumeItem(data::Item::fromRemoteItem(bottle), [giveBack](bool agreed) {
            if (!agreed) giveBack();
        });
        if (!used) giveBack();
        if (!alive || isDisposed()) return;
        // Tested after an immediate refusal has been given back: a last bottle refused at once
        // brings the count from 0 to 1, and the button is enabled again instead of raising
        // REFRESH.
        if (_quantity <= 0) {
            dispatchEventWith(REFRESH);
            return;
        }
        if (_useBtn) _useBtn->enable();
    });
}

// The energy listener goes first, so no change of ink reaches a panel that is half taken down.
void ShopItemPanel::onDispose() {
    _energySub = {};
    if (_nameTxt) _nameTxt->removeFromParent(true);
    _nameTxt.reset();
    _subs.clear();
    if (_useBtn) _useBtn->dispose();
    if (_useTxt) _useTxt->removeFromParent(true);
    QLMAssetWrapper::onDispose();
}

}  // namespace qlm::popups::components
