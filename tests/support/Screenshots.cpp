/*
 * Steps and draws a stage, saves the result as a PNG, and counts the distinct colours in part of a
 * bitmap, which lets a test tell drawn art from a flat area.
 */
#include "support/Screenshots.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unordered_set>

#include "runtime/io/ImageCodec.h"

namespace qlmtest {

std::filesystem::path writeScreenshot(rt::Stage& stage, rt::SdlRenderBackend& backend,
                                      const std::string& name, int frames, int windowWidth) {
    for (int i = 0; i < frames; ++i) stage.advanceFrame(1.0 / 60, nullptr);
    stage.render(backend);
    rt::Bitmap pixels = backend.readPixels();
    // The height keeps the proportions: 1024 x 768 at a window width of 512 becomes 512 x 384. An
    // empty bitmap is left alone, which also avoids dividing by a zero width.
    if (windowWidth > 0 && windowWidth != pixels.width() && !pixels.empty())
        pixels =
            pixels.scaled(windowWidth, static_cast<int>(std::lround(static_cast<double>(pixels.height()) *
                                                                    windowWidth / pixels.width())));
    std::filesystem::path dir = std::filesystem::path(QLM_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / (name + ".png");
    auto png = rt::ImageCodec::encodePng(pixels);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return file;
}

int coloursIn(const rt::Bitmap& picture, rt::Rect area) {
    // Edges round outwards, then are cut to the picture: x from 10.4 to 20.2 reads columns 10 to
    // 20. An area wholly outside gives 0.
    int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    int x1 = std::min(picture.width(), static_cast<int>(std::ceil(area.right())));
    int y1 = std::min(picture.height(), static_cast<int>(std::ceil(area.bottom())));
    std::unordered_set<uint32_t> seen;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) seen.insert(picture.getPixel(x, y));
    return static_cast<int>(seen.size());
}

}  // namespace qlmtest
