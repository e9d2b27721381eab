// A player's mastery of one scene as a row of five crowns that fill one after another. Each crown
// is a progress bar on the fill image "CrownFilled" of the row's "Crown1" .. "Crown5", with a glow
// "CrownFilledGlow" shown while it is full. An animated fill runs crown by crown (200 ms each,
// unchanged crowns pass at once); a crown that becomes full plays COMPLETE_ANCHOR and fades its
// glow in over 0.5 s; ANIMATIONS_COMPLETE ends the fill. The row's position is the first crown's;
// its scale multiplies each crown's own and the spacing between them.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/tarnwick/ui/ProgressBar.h"
#include "runtime/display/Point.h"
#include "runtime/events/LifeToken.h"

namespace qlm::ui {

// What the row needs of a scene: its id and the cumulative mastery points of its five crowns.
struct CrownScene {
    std::string internalID;
    std::array<long, 5> levels{};
};

class Crowns : public rt::EventDispatcher {
public:
    static constexpr std::string_view ANIMATIONS_COMPLETE = "ANIMATIONS_COMPLETE";

    explicit Crowns(std::shared_ptr<rt::DisplayObject> row, std::optional<CrownScene> scene = std::nullopt,
                    long scoreOffset = 0, bool animated = true, bool useOffsetAsAbsolute = false);
    ~Crowns() override;

    void setProgress(const CrownScene& scene, long scoreOffset = 0, bool animated = true,
                     bool useOffsetAsAbsolute = false);
    // The five fractions for a total against the thresholds.
    static std::array<double, 5> fractions(long total, const std::array<long, 5>& levels);

    tarnwick::ui::ProgressBar& crown(int i) const { return *_crowns[i]; }
    rt::DisplayObject& glow(int i) const { return *_glows[i]; }
    float x() const;
    void setX(float v);
    float y() const;
    void setY(float v);
    void setVisible(bool v);
    void setAlpha(float a);
    void moveX(float dx);
    void moveY(float dy);
    float scale() const { return _scale; }
    // Scales each crown about its own origin and the gaps from the first crown in proportion.
    void setScale(float s);
    void dispose();

private:
    void animateFrom(int i);

    std::shared_ptr<rt::DisplayObject> _parentAsset;
    std::array<std::shared_ptr<rt::DisplayObject>, 5> _movies;
    std::array<std::unique_ptr<tarnwick::ui::ProgressBar>, 5> _crowns;
    std::array<std::shared_ptr<rt::DisplayObject>, 5> _glows;
    std::array<double, 5> _firstProgress{};
    std::array<double, 5> _targets{};
    std::array<rt::Point, 5> _baseScales{};
    std::array<rt::Point, 5> _baseGaps{};  // from the crown before, at scale 1
    float _scale = 1;
    bool _shownOnce = false;
    rt::Subscription _stepSub;
    rt::LifeToken _life;
};

}  // namespace qlm::ui
