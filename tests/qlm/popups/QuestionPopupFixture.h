// The screen fixture with the check every store question shares: which choice each way of
// closing it leaves, read on its close event.
#pragma once

#include <functional>
#include <memory>

#include "qlm/popups/QuestionPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/ScreenFixture.h"

namespace qlmtest {

// Base for the tests of single store questions, which supply only the way to build their popup.
class QuestionPopupFixture : public ScreenFixture {
protected:
    // The factory runs once per case and must return a new popup each time, as a closed one
    // already carries its choice.
    void expectChoicesOnClose(const std::function<std::shared_ptr<qlm::popups::QuestionPopup>()>& make) {
        struct Case {
            const char* name;
            const char* button;
            std::optional<std::string> choice;
        };
        // An empty button name means closing through the manager, which leaves no choice at all.
        const Case cases[] = {
            {"buy", "buy", "OK"}, {"close", "close", "CLOSE"}, {"closed otherwise", "", std::nullopt}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto p = make();
            int heard = 0;
            std::optional<std::string> seen;
            // The choice is copied inside the listener, so it must be set before the close event
            // goes out.
            auto sub = p->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [&](rt::Event&) {
                ++heard;
                seen = p->choice();
            });
            qlm::ui::QLMPopupManager::instance().showPopup(p);
            run(500);
            std::string which = c.button;
            if (which.empty())
                qlm::ui::QLMPopupManager::instance().closeAllPopups();
            else
                tap(*(which == "buy" ? p->buyBtn() : p->closeBtn())->asset());
            EXPECT_EQ(heard, 1);
            EXPECT_EQ(seen, c.choice);
            // The button may be gone after closing; if it remains, pressing it must not alter the
            // recorded choice.
            if (p->buyBtn()) tap(*p->buyBtn()->asset());
            EXPECT_EQ(seen, c.choice) << "a later press changes nothing";
            run(500);
        }
    }
};

}  // namespace qlmtest
