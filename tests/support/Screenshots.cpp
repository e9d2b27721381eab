#include "support/Screenshots.h"

#include <fstream>

#include "runtime/io/ImageCodec.h"

namespace qlmtest {

std::filesystem::path writeScreenshot(rt::Stage& stage, rt::SdlRenderBackend& backend,
                                      const std::string& name, int frames) {
    for (int i = 0; i < frames; ++i) stage.advanceFrame(1.0 / 60, nullptr);
    stage.render(backend);
    rt::Bitmap pixels = backend.readPixels();
    std::filesystem::path dir = std::filesystem::path(QLM_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::filesystem::path file = dir / (name + ".png");
    auto png = rt::ImageCodec::encodePng(pixels);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return file;
}

}  // namespace qlmtest
