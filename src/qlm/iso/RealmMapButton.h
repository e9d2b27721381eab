// The realms-map button of the town HUD's bottom and build bars: a button on the owner's art, and
// around it the enchantment ring, which fills toward the next scene the player's appeal unlocks.
// The ring is drawn by two half meters: meter one turns from 0 (empty) to -pi (half), meter two
// from 0 (half) to -pi (full); each change of appeal turns them toward the new fill after the
// start delay (0.2 s for the bottom bar, 2.5 s for the build bar), splitting the 2 s between the
// halves in proportion to the way each has to go.
//
// The button's art stays where its owner put it; the click event ("IsoHUDEvent:REALMS_CLICK",
// bubbling) is raised on this object's own display, an empty sprite the owner puts in its bar so
// that the event reaches the HUD.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/ui/QLMButton.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class Tween;
}
namespace qlm::events {
class UserStatChangeEvent;
}

namespace qlm::iso {

class RealmMapButton : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr std::string_view SLOW_LOAD = "SLOW_LOAD";
    static constexpr std::string_view FAST_LOAD = "FAST_LOAD";
    static constexpr double ROTATE_DURATION = 2;
    static constexpr double SLOW_DELAY = 2.5;
    static constexpr double FAST_DELAY = 0.2;
    static constexpr double HALF_ROTATION = 3.14159265358979323846;
    static constexpr double FULL_ROTATION = 2 * HALF_ROTATION;
    static constexpr double SECOND_METER_OFFSET = HALF_ROTATION;

    RealmMapButton(std::shared_ptr<rt::DisplayObject> art, bool clickable = true,
                   std::optional<std::string> loadMode = std::nullopt);
    ~RealmMapButton() override;

    // The ring's angle for the player's appeal: 0 at (or below) the last unlocked scene's cost, 2 pi
    // at (or above) the next locked one's; a full ring when no scene is left to unlock by appeal or
    // the next one costs no more than the last.
    static double angleForAppeal(int appeal);
    // The same for given costs of the last unlocked and the next locked scene (none: no next).
    static double ringAngle(double appeal, double lastCost, std::optional<double> nextCost);

    void refresh(const events::UserStatChangeEvent* event = nullptr);
    void rotateMeters(double angle, const events::UserStatChangeEvent* event = nullptr);
    void rotateSecondMeterTween();
    void setFirstVisible(double delay = 0);
    void enable();
    void disable();

    ui::QLMButton* realmsBtn() const { return _realmsBtn.get(); }
    rt::DisplayObject* enchantProgress() const { return _enchantProgress.get(); }
    rt::DisplayObject* firstEnchantMeter() const { return _firstEnchantMeter.get(); }
    rt::DisplayObject* secondEnchantMeter() const { return _secondEnchantMeter.get(); }

    void onDispose() override;

    double rotateDelay;
    double currentRotation = 0;
    double ratio = 0;
    double rotate = 0;
    double firstTime = 0, secondTime = 0;
    bool increased = false;
    std::shared_ptr<rt::Tween> rotationTween;

private:
    std::shared_ptr<rt::Tween> turn(const std::shared_ptr<rt::DisplayObject>& meter, double to,
                                    double seconds, double delay, bool hideAtEnd);

    std::unique_ptr<ui::QLMButton> _realmsBtn;
    std::shared_ptr<rt::DisplayObject> _enchantProgress, _firstEnchantMeter, _secondEnchantMeter;
    rt::LifeToken _life;
};

}  // namespace qlm::iso
