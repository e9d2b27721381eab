#include "qlm/popups/LockedIsoPopup.h"

#include "qlm/popups/PopupFixture.h"

using qlm::popups::LockedIsoPopup;
using qlm::popups::components::TownObjectIcon;
using qlm::ui::QLMPopupManager;
using tarnwick::ui::AnimPopupEvent;

namespace {

struct IconLog {
    std::vector<std::string> made;
    int disposed = 0;
    float extraScale = 0;
};

class RecordingIcon : public TownObjectIcon {
public:
    explicit RecordingIcon(std::shared_ptr<IconLog> log) : _log(std::move(log)) {}
    void dispose() override { ++_log->disposed; }

private:
    std::shared_ptr<IconLog> _log;
};

class LockedIsoPopupTest : public qlmtest::PopupFixture {
protected:
    void SetUp() override {
        qlmtest::PopupFixture::SetUp();
        TownObjectIcon::maker() = [log = log](const std::string& id,
                                              const std::shared_ptr<rt::DisplayObject>&,
                                              float extra) -> std::unique_ptr<TownObjectIcon> {
            log->made.push_back(id);
            log->extraScale = extra;
            return std::make_unique<RecordingIcon>(log);
        };
    }
    void TearDown() override {
        TownObjectIcon::maker() = nullptr;
        qlmtest::PopupFixture::TearDown();
    }
    static qlm::data::TownObjectInfo info() {
        qlm::data::TownObjectInfo i;
        i.id = "Gazebo";
        i.display = "Gazebo";
        i.level = 6;
        i.lockedCost = 14;
        return i;
    }
    std::string textOf(const LockedIsoPopup& p, const char* child) {
        auto* t = p.text(child);
        if (!t) throw std::logic_error(std::string("no text on ") + child);
        return t->text();
    }

    std::shared_ptr<IconLog> log = std::make_shared<IconLog>();
};

}  // namespace

TEST_F(LockedIsoPopupTest, WritesTheLevelOneAboveTheIndexAndTheRosePrice) {
    LockedIsoPopup p(info());
    EXPECT_EQ(textOf(p, "LockedLevel_txt"), "LEVEL:7");
    EXPECT_EQ(textOf(p, "cost_txt"), "14");
    EXPECT_EQ(textOf(p, "Iso_txt"), "Gazebo");
    EXPECT_EQ(p.buyBtn()->buttonText()->text(), "Buy");
    EXPECT_TRUE(log->made.empty()) << "the icon waits for the stage";
    p.dispose();
    EXPECT_EQ(log->disposed, 0) << "no icon to release before the stage";
}

TEST_F(LockedIsoPopupTest, ChoiceAfterEachWayOfClosingAndTheIconMadeOnce) {
    struct Case {
        const char* name;
        const char* button;
        std::optional<std::string> choice;
    };
    const Case cases[] = {{"buy", "buy", "OK"}, {"close", "close", "CLOSE"}, {"close all", "", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->made.clear();
        log->disposed = 0;
        auto p = std::make_shared<LockedIsoPopup>(info());
        int heard = 0;
        std::optional<std::string> seen;
        auto sub =
            QLMPopupManager::instance().addEventListener(AnimPopupEvent::POPUP_CLOSE, [&](rt::Event& e) {
                ++heard;
                seen = static_cast<LockedIsoPopup*>(AnimPopupEvent::popupOf(e))->choice();
            });
        QLMPopupManager::instance().showPopup(p);
        seconds(0.4);
        ASSERT_EQ(log->made, std::vector<std::string>{"Gazebo"});
        EXPECT_FLOAT_EQ(log->extraScale, 0.2f);
        EXPECT_FALSE(p->child("IsoIcon")->visible());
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
