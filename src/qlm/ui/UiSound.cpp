/*
 * Hands a key to the shared sound manager; an empty key plays nothing.
 */
#include "qlm/ui/UiSound.h"

#include "com/tarnwick/sound/SoundManager.h"

namespace qlm::ui {

void playUiSound(const std::string& key) {
    if (key.empty()) return;
    tarnwick::sound::SoundManager::instance().playSfx(key);
}

}  // namespace qlm::ui
