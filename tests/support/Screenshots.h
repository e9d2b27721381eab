// Helpers of the screenshot tests: fixed player statistics for the currency strips, and the
// drawing of a stage with the headless renderer into build/screenshots/<name>.png.
#pragma once

#include <filesystem>
#include <string>

#include "qlm/ui/PlayerStats.h"
#include "runtime/display/Rect.h"
#include "runtime/display/Stage.h"
#include "runtime/render/SdlRenderBackend.h"

namespace qlmtest {

class FixedStats : public qlm::ui::PlayerStats {
public:
    explicit FixedStats(long roses = 250) : _roses(roses) {}
    long gold() const override { return 12345; }
    long roses() const override { return _roses; }
    long xp() const override { return 1250; }
    long userLevelXp() const override { return 1000; }
    long nextUserLevelXp() const override { return 2000; }
    int levelForXp(long) const override { return 4; }
    long energy() const override { return 35; }
    long curAppeal() const override { return 600; }
    long itemQuantity(std::string_view) const override { return 3; }
    long masteryPoints(std::string_view) const override { return 0; }

private:
    long _roses;
};

// Advances the stage `frames` frames of 1/60 s, draws it and writes the picture; returns its path.
// With a window width the picture is what a window of that width shows: the stage shrunk to it.
std::filesystem::path writeScreenshot(rt::Stage& stage, rt::SdlRenderBackend& backend,
                                      const std::string& name, int frames = 30, int windowWidth = 0);

// The number of different colours inside `area` (stage pixels, clipped to the picture): drawn art and
// text show many, a flat or empty area one or two.
int coloursIn(const rt::Bitmap& picture, rt::Rect area);

}  // namespace qlmtest
