/*
 * Checks the mapping from SDL key symbols to game key codes, one row per key.
 */
#include "runtime/app/KeyMapping.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(KeyMapping, SdlKeysGiveTheGameKeyCodes) {
    struct Row {
        SDL_Keycode key;
        int code;
    };
    // Both Enter keys share 13, and a key without a mapping gives 0.
    const Row rows[] = {
        {SDLK_BACKQUOTE, 192}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_a, 65},        {SDLK_z, 90},
        {SDLK_0, 48},          {SDLK_9, 57},      {SDLK_ESCAPE, 27},   {SDLK_BACKSPACE, 8}, {SDLK_LEFT, 37},
        {SDLK_F1, 112},        {SDLK_KP_5, 101},  {SDLK_SPACE, 32},    {SDLK_UNKNOWN, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(KeyMapping::keyCode(row.key), row.code) << "key " << row.key;
}

}  // namespace
}  // namespace rt
