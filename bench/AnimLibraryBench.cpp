// Building an animation library of 200 movie symbols (and 200 textures in one PNG atlas) from the
// bytes of its archive, and making movies of it. Peak memory is the process's maximum resident
// size, reported as a counter.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "runtime/anim/Library.h"
#include "runtime/anim/LibraryArchive.h"
#include "runtime/anim/Movie.h"
#include "runtime/io/ImageCodec.h"

using namespace rt::anim;

namespace {

// Serves as both the movie and the texture count. The atlas below has room for 16 by 16 cells of
// 32 pixels, so more than 256 would run past its 512 pixel height.
constexpr int SYMBOLS = 200;

std::vector<uint8_t> libraryOf200() {
    LibraryModel lib;
    lib.frameRate = 30;
    AtlasModel atlas{"atlas.png", {}};
    // Cells run row by row: texture 37 sits in column 5, row 2, at (160, 64).
    for (int i = 0; i < SYMBOLS; ++i)
        atlas.textures.push_back(
            {"Tex" + std::to_string(i), double(i % 16) * 32, double(i / 16) * 32, 32, 32, {16, 16}});
    lib.textureGroups = {{1, {atlas}}};
    for (int i = 0; i < SYMBOLS; ++i) {
        MovieModel m{"Movie" + std::to_string(i), {}};
        for (int l = 0; l < 3; ++l) {
            LayerModel layer{"layer" + std::to_string(l), false, {}};
            // Ten keyframes of three frames start at 0, 3, up to 27, so each layer covers frames 0
            // to 29 without a gap, one second at 30 frames per second.
            for (int k = 0; k < 10; ++k) {
                KeyframeModel kf;
                kf.index = k * 3;
                kf.duration = 3;
                // The modulo wraps the last movies round: the layers of Movie199 use Tex199, Tex0
                // and Tex1.
                kf.ref = "Tex" + std::to_string((i + l) % SYMBOLS);
                kf.loc = {double(k), double(l)};
                kf.ease = 0.5;
                if (k == 4) kf.label = "mark";
                layer.keyframes.push_back(kf);
            }
            m.layers.push_back(layer);
        }
        lib.movies.push_back(m);
    }
    LibraryArchive archive;
    archive.model = lib;
    // The key is the same file name that the atlas model carries.
    archive.files["atlas.png"] = rt::ImageCodec::encodePng(rt::Bitmap(512, 512, 0xFF336699));
    return archive.write();
}

// Linux gives ru_maxrss in KiB, hence the division. The peak never falls, so it also includes
// whatever ran earlier in this process.
void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_BuildLibraryOf200Symbols(benchmark::State& state) {
    const auto bytes = libraryOf200();
    for (auto _ : state) {
        auto lib = Library::fromBytes(bytes, 1);
        benchmark::DoNotOptimize(lib.get());
    }
    state.counters["archive_KiB"] = static_cast<double>(bytes.size()) / 1024.0;
    reportPeakMemory(state);
}
BENCHMARK(BM_BuildLibraryOf200Symbols)->Unit(benchmark::kMillisecond);

// The library is loaded before timing. One iteration creates all 200 movies and advances each by
// 30 steps of 1/30 second, its full length.
void BM_CreateAndPlayEveryMovie(benchmark::State& state) {
    auto lib = Library::fromBytes(libraryOf200(), 1);
    for (auto _ : state) {
        for (int i = 0; i < SYMBOLS; ++i) {
            auto movie = std::static_pointer_cast<Movie>(lib->createMovie("Movie" + std::to_string(i)));
            for (int f = 0; f < 30; ++f) movie->advanceTime(1.0 / 30);
            benchmark::DoNotOptimize(movie.get());
        }
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_CreateAndPlayEveryMovie)->Unit(benchmark::kMillisecond);

}  // namespace
