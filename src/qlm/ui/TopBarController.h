// The currency strip shown above a popup: a movie with optional close and add-currency buttons,
// the appeal, ink and experience bars, and the player's gold, experience and roses as texts that
// follow the statistic changes. The strip only shows; the screen under it wires the buttons. It fits the
// stage's width on every resize, keeping its aspect. It owns the movie and everything it made,
// and releases its buttons, bars and texts before the movie.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/ui/EnchantmentProgressBar.h"
#include "qlm/ui/PagesProgressBar.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/XPProgressBar.h"
#include "runtime/events/Subscription.h"

namespace qlm::ui {

class TopBarController : public tarnwick::core::AnimMovieWrapper {
public:
    explicit TopBarController(std::shared_ptr<rt::DisplayObject> movie);
    ~TopBarController() override;

    void disableButtons();
    void enableButtons();
    // The close button for "closebtn" in any mix of cases, else nullptr.
    QLMButton* getButton(std::string_view name) const;
    // Wires the strip for the screen under it, each button the strip has: close to `onClose`, add
    // roses to `openList(true)`, and add gold (or add ink, with `inkSecond`) to `openList(false)`.
    // The listeners go into the screen's bag, so they end with the screen.
    void wireButtons(rt::SubscriptionBag& subs, std::function<void()> onClose,
                     std::function<void(bool roses)> openList, bool inkSecond = false);
    void onDispose() override;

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
};

}  // namespace qlm::ui
