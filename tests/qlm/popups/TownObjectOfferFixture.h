// The popup fixture for the questions about one town object (the locked object's, the build
// skip's): the object's drawing is a recording stand-in, which notes the ids drawn, the extra scale
// asked for and how often a drawing was released.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "qlm/popups/PopupFixture.h"
#include "qlm/popups/TownObjectOfferPopup.h"

namespace qlmtest {

class TownObjectOfferFixture : public PopupFixture {
protected:
    struct IconLog {
        std::vector<std::string> made;
        int disposed = 0;
        float extraScale = 0;
    };
    class RecordingIcon : public qlm::popups::components::TownObjectIcon {
    public:
        explicit RecordingIcon(std::shared_ptr<IconLog> log) : _log(std::move(log)) {}
        void dispose() override { ++_log->disposed; }

    private:
        std::shared_ptr<IconLog> _log;
    };

    void SetUp() override {
        PopupFixture::SetUp();
        qlm::popups::components::TownObjectIcon::maker() =
            [log = log](const std::string& id, const std::shared_ptr<rt::DisplayObject>&,
                        float extra) -> std::unique_ptr<qlm::popups::components::TownObjectIcon> {
            log->made.push_back(id);
            log->extraScale = extra;
            return std::make_unique<RecordingIcon>(log);
        };
    }
    void TearDown() override {
        qlm::popups::components::TownObjectIcon::maker() = nullptr;
        PopupFixture::TearDown();
    }

    static std::string textOf(const qlm::popups::TownObjectOfferPopup& p, const char* child) {
        auto* t = p.text(child);
        if (!t) throw std::logic_error(std::string("no text on ") + child);
        return t->text();
    }

    // Each way of closing a popup that `make` builds (its buy button, its close button, the popup
    // manager's close of all) gives its choice on the one close event; the drawing of `id` waits for
    // the stage, is made there once and released once with the popup. `onStage` checks what else the
    // popup shows on the stage.
    template <class Popup>
    void closeEachWay(const std::function<std::shared_ptr<Popup>()>& make, const std::string& id,
                      const std::function<void(Popup&)>& onStage = {}) {
        using qlm::ui::QLMPopupManager;
        using tarnwick::ui::AnimPopupEvent;
        struct Case {
            const char* name;
            const char* button;
            std::optional<std::string> choice;
        };
        const Case cases[] = {
            {"buy", "buy", "OK"}, {"close", "close", "CLOSE"}, {"close all", "", std::nullopt}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            log->made.clear();
            log->disposed = 0;
            auto p = make();
            int heard = 0;
            std::optional<std::string> seen;
            auto sub =
                QLMPopupManager::instance().addEventListener(AnimPopupEvent::POPUP_CLOSE, [&](rt::Event& e) {
                    ++heard;
                    seen = static_cast<Popup*>(AnimPopupEvent::popupOf(e))->choice();
                });
            EXPECT_TRUE(log->made.empty()) << "the drawing waits for the stage";
            QLMPopupManager::instance().showPopup(p);
            seconds(0.4);
            ASSERT_EQ(log->made, std::vector<std::string>{id});
            EXPECT_FLOAT_EQ(log->extraScale, 0.2f);
            EXPECT_FALSE(p->child("IsoIcon")->visible());
            if (onStage) onStage(*p);
            std::string which = c.button;
            if (which.empty())
                QLMPopupManager::instance().closeAllPopups();
            else
                tap(*(which == "close" ? p->closeBtn() : p->buyBtn())->asset());
            EXPECT_EQ(heard, 1);
            EXPECT_EQ(seen, c.choice);
            seconds(0.4);
            p->dispose();
            EXPECT_EQ(log->disposed, 1);
            EXPECT_EQ(log->made.size(), 1u);
        }
    }

    std::shared_ptr<IconLog> log = std::make_shared<IconLog>();
};

}  // namespace qlmtest
