// The currency strip shown above a popup: a movie with optional close and add-currency buttons,
// the appeal, ink and experience bars, and the player's gold, experience and roses as texts that
// follow the statistic changes. The strip only shows; the screen under it wires the buttons. It fits the
// stage's width on every resize, keeping its aspect. It owns the movie and everything it made,
// and releases its buttons, bars and texts before the movie.
#pragma once

#include <memory>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/ui/EnchantmentProgressBar.h"
#include "qlm/ui/PagesProgressBar.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/XPProgressBar.h"

namespace qlm::ui {

class TopBarController : public tarnwick::core::AnimMovieWrapper {
public:
    explicit TopBarController(std::shared_ptr<rt::DisplayObject> movie);
    ~TopBarController() override;

    void disableButtons();
    void enableButtons();
    // The close button for "closebtn" in any mix of cases, else nullptr.
    QLMButton* getButton(std::string_view name) const;
    void dispose() override;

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
