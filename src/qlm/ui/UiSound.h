// Plays one of the interface's sound effects by key through the sound manager.
#pragma once

#include <string>

namespace qlm::ui {

void playUiSound(const std::string& key);

}  // namespace qlm::ui
