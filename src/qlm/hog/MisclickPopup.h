// The misclick penalty: a full-screen popup that plays the freeze movie once and closes itself at
// the first label the movie passes while it plays, or when its play ends (a freeze of one frame
// passes no label and would leave the play frozen under the modal cover). The play's timers run on
// meanwhile; the cover takes the touches.
#pragma once

#include <memory>

#include "qlm/ui/QLMPopup.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace qlm::hog {

class MisclickPopup : public ui::QLMPopup {
public:
    // The freeze movie; none: the symbol "freezeAnim" of the scene HUD's library.
    explicit MisclickPopup(std::shared_ptr<rt::DisplayObject> freeze = nullptr);
    ~MisclickPopup() override;

    void onDispose() override;

private:
    void onFreezeAdvanced();

    rt::Subscription _labelSub;
    uint32_t _endCheck = 0;
    rt::LifeToken _life;
};

}  // namespace qlm::hog
