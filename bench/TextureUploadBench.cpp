// Uploading a texture's pixels to the software back end, as a text change or a filter's cache does:
// CPU time per update of a square texture of the given side.

#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/render/Bitmap.h"
#include "runtime/render/RenderBackend.h"

namespace {

void BM_TextureUploadSoftware(benchmark::State& state) {
    int side = static_cast<int>(state.range(0));
    auto backend = rt::createSoftwareBackend();
    rt::Bitmap pixels(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pixels.setPixel(x, y, 0xFF000000u | uint32_t(x * 7 + y * 13));
    rt::TextureId id = backend->createTexture(pixels, false);
    for (auto _ : state) backend->updateTexture(id, pixels);
    state.SetBytesProcessed(state.iterations() * int64_t(side) * side * 4);
    backend->destroyTexture(id);
}

BENCHMARK(BM_TextureUploadSoftware)->Arg(256)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
