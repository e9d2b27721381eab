#include "qlm/popups/SkipBuildTimerPopup.h"

#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/popups/PopupFixture.h"

using qlm::popups::SkipBuildTimerPopup;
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

class SkipBuildTimerPopupTest : public qlmtest::PopupFixture {
protected:
    void SetUp() override {
        qlmtest::PopupFixture::SetUp();
        pugi::xml_document strings;
        strings.load_string(
            "<Strings context='en-us'><String id='BUILD_NOW_POPUP_TITLE'>Build now</String>"
            "<String id='BUILD_NOW_POPUP_BODY'>Finish it for</String><String id='BTN_BUY'>Buy</String>"
            "<String id='LIBRARY_NAME'>Library</String></Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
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
    static qlm::data::TownObjectInfo library() {
        qlm::data::TownObjectInfo i;
        i.id = "Library";
        i.display = "Library";
        i.level = 6;
        i.lockedCost = 14;
        i.skipCost = 1250;
        i.secondsToBuild = 3600;
        return i;
    }
    static std::string textOf(const SkipBuildTimerPopup& p, const char* child) {
        auto* t = p.text(child);
        if (!t) throw std::logic_error(std::string("no text on ") + child);
        return t->text();
    }

    std::shared_ptr<IconLog> log = std::make_shared<IconLog>();
};

}  // namespace

TEST_F(SkipBuildTimerPopupTest, ShowsTheFinishNowPriceAsPlainDigitsAndNoLevel) {
    SkipBuildTimerPopup p(library());
    EXPECT_EQ(textOf(p, "Locked_txt"), "Build now");
    EXPECT_EQ(textOf(p, "LockedLevel_txt"), "");
    EXPECT_EQ(textOf(p, "Purchase_txt"), "Finish it for");
    EXPECT_EQ(textOf(p, "cost_txt"), "1250") << "the skip price, not the locked price, without separators";
    EXPECT_EQ(textOf(p, "Iso_txt"), "Library");
    EXPECT_EQ(p.buyBtn()->buttonText()->text(), "Buy");
    EXPECT_FALSE(p.choice());
    p.dispose();
}

TEST_F(SkipBuildTimerPopupTest, TakesTheTownCataloguesDescription) {
    qlm::iso::QLMIsoObjectTileInfo tile("LANDMARK", "Library", "LIBRARY_NAME", "", 7, 900, false, 40, 20,
                                        3600, 2, 2, {}, 3, "", 14, 75);
    SkipBuildTimerPopup p(tile);
    EXPECT_EQ(p.info().id, "Library");
    EXPECT_EQ(p.info().skipCost, 75);
    EXPECT_EQ(p.info().friends, 3);
    EXPECT_EQ(textOf(p, "cost_txt"), "75");
    p.dispose();
}

TEST_F(SkipBuildTimerPopupTest, ChoiceAfterEachWayOfClosingAndTheBuildingDrawnOnce) {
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
        auto p = std::make_shared<SkipBuildTimerPopup>(library());
        int heard = 0;
        std::optional<std::string> seen;
        auto sub =
            QLMPopupManager::instance().addEventListener(AnimPopupEvent::POPUP_CLOSE, [&](rt::Event& e) {
                ++heard;
                seen = static_cast<SkipBuildTimerPopup*>(AnimPopupEvent::popupOf(e))->choice();
            });
        EXPECT_TRUE(log->made.empty()) << "the building waits for the stage";
        QLMPopupManager::instance().showPopup(p);
        seconds(0.4);
        ASSERT_EQ(log->made, std::vector<std::string>{"Library"});
        EXPECT_FLOAT_EQ(log->extraScale, 0.2f);
        EXPECT_FALSE(p->child("IsoIcon")->visible());
        auto fade = p->child("backgroundFadeLayer");
        EXPECT_FLOAT_EQ(fade->alpha(), 0.44f);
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
