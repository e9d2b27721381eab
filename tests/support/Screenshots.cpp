#include "support/Screenshots.h"

#include <cmath>
#include <fstream>

#include "runtime/io/ImageCodec.h"

namespace qlmtest {

std::filesystem::path writeScreenshot(rt::Stage& stage, rt::SdlRenderBackend& backend,
                                      const std::string& name, int frames, int windowWidth) {
    for (int i = 0; i < frames; ++i) stage.advanceFrame(1.0 / 60, nullptr);
    stage.render(backend);
    rt::Bitmap pixels = backend.readPixels();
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

}  // namespace qlmtest
