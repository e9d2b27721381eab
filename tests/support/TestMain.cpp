// The entry of every test program: headless SDL drivers unless the caller chose others, the
// source and build folders for tests that read files of the project, and the process's decode pool
// run inline, so that decoding finishes within the frame that hands it over.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/io/DecodePool.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef QLM_SOURCE_DIR
    setenv("QLM_SOURCE_DIR", QLM_SOURCE_DIR, 0);
#endif
#ifdef QLM_BINARY_DIR
    setenv("QLM_BINARY_DIR", QLM_BINARY_DIR, 0);
#endif
    rt::DecodePool::useInline(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
