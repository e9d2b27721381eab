// Tells that all quests of a chapter are done; its Share button posts the chapter (or asks for the
// social login) and leaves the popup open; close and continue answer CLOSE.
#pragma once

#include "qlm/popups/CelebrationPopup.h"

namespace qlm::popups {

class ChapterCompletePopup : public CelebrationPopup {
public:
    explicit ChapterCompletePopup(int chapter);
    int chapter() const { return _chapter; }

private:
    int _chapter;
};

}  // namespace qlm::popups
