#pragma once

// SDL key symbols to the key codes the game compares with: the classic desktop codes, where
// letters are their upper-case ASCII (65-90), digits 48-57, return 13, backquote 192, and so on.
// Keys with no code give 0.

#include <SDL_keycode.h>

namespace rt {

class KeyMapping {
public:
    static constexpr int BACKQUOTE = 192;
    static constexpr int ENTER = 13;

    static int keyCode(SDL_Keycode key);
};

}  // namespace rt
