// The currency strip shown above a popup: a movie with optional close and add-currency buttons,
// the appeal, ink and experience bars, and the player's gold, experience and roses as texts that
// follow the statistic changes. The strip only shows; the screen under it wires the buttons. It fits the
// stage's width on every resize, keeping its aspect. It owns the movie and everything it made.
#pragma once

#include <memory>
#include <string_view>

#include "qlm/ui/EnchantmentProgressBar.h"
#include "qlm/ui/PagesProgressBar.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/XPProgressBar.h"

namespace qlm::ui {

class TopBarController {
public:
    explicit TopBarController(std::shared_ptr<rt::DisplayObject> movie);
    ~TopBarController();
    TopBarController(const TopBarController&) = delete;
    TopBarController& operator=(const TopBarController&) = delete;

    void disableButtons();
    void enableButtons();
    // The close button for "closebtn" in any mix of cases, else nullptr.
    QLMButton* getButton(std::string_view name) const;
    void dispose();

    const std::shared_ptr<rt::DisplayObject>& asset() const { return _asset; }
    std::unique_ptr<QLMButton> closeBtn, addEnergyBtn, addRosesBtn, addGoldBtn;
    std::shared_ptr<QLMTextField> currencyTxt, levelTxt, roseTxt;
    std::unique_ptr<EnchantmentProgressBar> enchantmentProgress;
    std::unique_ptr<PagesProgressBar> energyProgress;
    std::unique_ptr<XPProgressBar> xpBar;

private:
    void fit();
    void showGold();
    void showRoses();
    void showXp(bool withNext);

    std::shared_ptr<rt::DisplayObject> _asset;
    rt::SubscriptionBag _subs;
    bool _disposed = false;
};

}  // namespace qlm::ui
