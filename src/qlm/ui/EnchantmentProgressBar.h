// The appeal bar: the town's appeal between the appeal cost of the last standard scene it unlocked
// and that of the next locked one (0 to 1,000,000 when the catalogue lacks either; 0 to 0 when no
// playable standard scene is left). It reads only the next-scene message: "FABLE_NEW_AT" with the
// appeal still needed, or "HUD_FABLES_SOON"; the appeal figure itself is kept transparent. A new
// lower end (a scene newly unlocked) fades the bar into its new range. The owner calls refresh on
// every appeal change.
#pragma once

#include "com/tarnwick/ui/ProgressBar.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::ui {

class EnchantmentProgressBar : public tarnwick::ui::MinMaxProgressBar {
public:
    explicit EnchantmentProgressBar(std::shared_ptr<rt::DisplayObject> image);
    void refresh(bool animate = true, bool fade = false) override;
    void setTextYOffset(float dy);
    const std::shared_ptr<QLMTextField>& nextEnchantmentText() const { return _nextEnchantment; }
    int requiredEnchantment() const { return _requiredEnchantment; }
    void dispose() override;

protected:
    void updateText() override;

private:
    // The range's ends from the scene catalogue.
    std::pair<double, double> range() const;
    void updateNextText();

    std::shared_ptr<QLMTextField> _nextEnchantment;
    int _requiredEnchantment = 0;
};

}  // namespace qlm::ui
