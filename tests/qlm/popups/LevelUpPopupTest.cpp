/*
 * Shows the level-up popup through the popup manager on a simulated screen, with the town
 * catalogue and the icon maker replaced by hooks on the ScreenNeighbours singleton. SetUp installs
 * the hooks, open() builds and shows a popup, and the tests then move time with run() and read
 * back the popup's parts, the sounds or the root events. Icons report to the fixture through a
 * shared reload counter, and the ids they were made for are collected in order.
 */
#include "qlm/popups/LevelUpPopup.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Sprite.h"
#include "support/ScreenFixture.h"

using qlm::popups::LevelUpPopup;
using qlm::popups::ScreenNeighbours;
using qlm::popups::TownObjectIcon;
using qlm::ui::QLMPopupManager;

namespace {

// Holds a reference to the fixture's counter, so the count can still be read once the icon is
// gone, but the fixture has to outlive the icon.
class CountingIcon : public TownObjectIcon {
public:
    explicit CountingIcon(int& reloads) : _reloads(reloads) {}
    std::shared_ptr<rt::DisplayObject> display() override { return _sprite; }
    void reloadTextures() override { ++_reloads; }
    void dispose() override {}

private:
    int& _reloads;
    std::shared_ptr<rt::Sprite> _sprite = std::make_shared<rt::Sprite>();
};

class LevelUpPopupTest : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (contentMissing) return;
        auto object = [](std::string id, int level, bool premium) {
            qlm::data::TownObjectInfo info;
            info.id = std::move(id);
            info.level = level;
            info.premium = premium;
            return info;
        };
        // The premium roseArch comes first, so a lookup that ignored the flag would pick it, and
        // bench shows that the first match wins over a later one.
        catalogue = {object("roseArch", 3, true), object("wishingWell", 3, false), object("bench", 3, false),
                     object("lamp", 5, false)};
        auto& hooks = ScreenNeighbours::instance().hooks;
        hooks.townCatalogue = [this] { return catalogue; };
        hooks.townObjectIcon = [this](const qlm::data::TownObjectInfo& info) {
            iconsMade.push_back(info.id);
            return std::make_unique<CountingIcon>(reloads);
        };
    }
    void TearDown() override {
        // Drops the fixture's own reference while the base fixture is still set up.
        popup.reset();
        ScreenFixture::TearDown();
    }
    LevelUpPopup& open(int level) {
        popup = std::make_shared<LevelUpPopup>(level);
        QLMPopupManager::instance().showPopup(popup);
        run(10);
        return *popup;
    }

    std::vector<qlm::data::TownObjectInfo> catalogue;
    std::vector<std::string> iconsMade;
    int reloads = 0;
    std::shared_ptr<LevelUpPopup> popup;
};

}  // namespace

TEST_F(LevelUpPopupTest, TheFirstNonPremiumObjectOfTheLevelIsShown) {
    struct Case {
        int level;
        const char* object;
        int anchors;
    };
    // The object's level is one below the popup's: 4 finds wishingWell at level 3, while 5 looks
    // for level 4 and finds nothing, even though lamp has level 5.
    for (const Case& c : {Case{4, "wishingWell", 3}, Case{5, nullptr, 2}}) {
        SCOPED_TRACE(c.level);
        clearTrace();
        iconsMade.clear();
        open(c.level);
        EXPECT_EQ(popup->newObject().has_value(), c.object != nullptr);
        if (c.object) {
            EXPECT_EQ(popup->newObject()->id, c.object);
            EXPECT_EQ(iconsMade, std::vector<std::string>{c.object});
        }
        EXPECT_EQ(popup->child("IconFrame3")->visible(), c.object != nullptr);
        EXPECT_TRUE(soundPlayed("LEVEL_UP"));
        EXPECT_TRUE(soundPlayed("HOG_COMPLETE_SFX"));
        EXPECT_EQ(soundCount("COMPLETE_ANCHOR"), 0);
        run(4500);
        EXPECT_EQ(soundCount("COMPLETE_ANCHOR"), c.anchors);
        // The popup gets a second to finish closing before the next case opens its own.
        popup->close();
        run(1000);
    }
}

TEST_F(LevelUpPopupTest, ElementsGrowInOnTheTimeline) {
    open(4);
    auto frame2 = popup->child("IconFrame2");
    auto reward2 = popup->child("Reward2");
    float frameScale = 0;
    // With the 10 ms spent in open(), the checks fall at 490, 990, 1490 and 3990 ms after showing.
    run(480);
    EXPECT_FLOAT_EQ(frame2->alpha(), 0);
    run(500);  // just before 1 s
    EXPECT_FLOAT_EQ(frame2->alpha(), 0);
    run(500);
    EXPECT_GT(frame2->alpha(), 0);
    EXPECT_FLOAT_EQ(reward2->alpha(), 0);
    run(2500);
    frameScale = frame2->scaleX();
    EXPECT_NEAR(frameScale, 1, 1e-3);
    EXPECT_FLOAT_EQ(reward2->alpha(), 1);
}

TEST_F(LevelUpPopupTest, TheShareLabelShrinksForLongTexts) {
    for (auto [text, size] : {std::pair{"Share", 27.f}, std::pair{"Compartilhar", 13.f}}) {
        SCOPED_TRACE(text);
        pugi::xml_document strings;
        strings.load_string(
            ("<Strings context='en-us'><String id='SHARE'>" + std::string(text) + "</String></Strings>")
                .c_str());
        // The strings have to be in place before the popup is built, since its label is read
        // straight after construction.
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
        LevelUpPopup p(3);
        EXPECT_FLOAT_EQ(p.shareLabel()->fontSize(), size);
        p.dispose();
    }
}

TEST_F(LevelUpPopupTest, TheIconIsRedrawnWhenTheTownTexturesAreBack) {
    open(4);
    rt::Event back{std::string(ScreenNeighbours::ISO_ASSETS_RELOADED)};
    ScreenNeighbours::instance().dispatchEvent(back);
    EXPECT_EQ(reloads, 1);
    popup->close();
    run(1000);
    // Once the close has run, the same event must leave the count at 1, so a closed popup no
    // longer reacts to it.
    ScreenNeighbours::instance().dispatchEvent(back);
    EXPECT_EQ(reloads, 1);
}

TEST_F(LevelUpPopupTest, ShareLeavesThePopupOpenAndCloseClosesIt) {
    open(4);
    run(500);
    rootEvents.clear();
    // Without a social id, sharing asks for a login first, which is the root event expected below.
    qlm::model::UserManager::instance().user()->socialId.clear();
    tap(*popup->shareButton()->asset());
    EXPECT_EQ(rootEvents, std::vector<std::string>{"facebookLogin"});
    EXPECT_FALSE(popup->closed());
    EXPECT_EQ(popup->getButton("closeBtn"), popup->closeButton());
    tap(*popup->closeButton()->asset());
    EXPECT_TRUE(popup->closed());
}
