/*
 * Checks the top centre panel: how it names the town, how a visit swaps its home look for the
 * friend's, and how its tree explains enchantment. The names come from two singletons, the user
 * manager and the platform, and the friend from the fixture's neighbour, so a test fills what it
 * needs there before it calls make() or visit().
 */
#include "qlm/iso/IsoHUDTopCenter.h"

#include <gtest/gtest.h>

#include "com/halcyra/platform/P2.h"
#include "qlm/iso/HudFixture.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ExplanationPopups.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/StageFacebookUserIcon.h"
#include "runtime/display/Image.h"

namespace qlm::iso {
namespace {

class IsoHUDTopCenterTest : public qlmtest::HudFixture {
protected:
    void TearDown() override {
        if (panel) panel->dispose();
        panel.reset();
        // The platform object is a singleton, so a name left in it could decide the town name in a
        // later test.
        halcyra::platform::P2::instance().setUserData(std::nullopt);
        HudFixture::TearDown();
    }
    // Left to the tests, not done in SetUp, because the panel chooses the town name as it is
    // built.
    void make() {
        panel = std::make_shared<IsoHUDTopCenter>();
        layer->addChild(panel->asset());
    }
    static std::string forest(const std::string& name) {
        return tarnwick::utils::Localization::instance().getString("PLAYERS_FOREST", {{"player", name}});
    }
    static void platformUser(const std::string& name) {
        halcyra::platform::SharedUser user;
        user.userName = name;
        halcyra::platform::P2::instance().setUserData(user);
    }

    std::shared_ptr<IsoHUDTopCenter> panel;
};

TEST_F(IsoHUDTopCenterTest, TheTownIsNamedForThePlayerOrTheirPlatformName) {
    auto& text = tarnwick::utils::Localization::instance();
    const std::string twenty(20, 'a'), twentyOne(21, 'b');
    // The first name wins even beside a platform name that is too long. Without one, 20 characters
    // still fit and 21 fall back to the general text, which pins the limit from both sides.
    const struct {
        const char* name;
        std::string firstName, userName, shown;
    } cases[] = {
        {"a first name", "Mira", twentyOne, forest("Mira")},
        {"a platform name of 20", "", twenty, forest(twenty)},
        {"a platform name of 21", "", twentyOne, text.getString("YOUR_FOREST")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::UserManager::instance().user()->firstName = c.firstName;
        platformUser(c.userName);
        // Each round replaces the panel, so the previous one is disposed of here; TearDown handles
        // the last.
        if (panel) panel->dispose();
        make();
        EXPECT_EQ(panel->townTxt()->text(), c.shown);
    }
}

TEST_F(IsoHUDTopCenterTest, ASocialLoginWithAFirstNameRenamesTheTownAtOnce) {
    model::UserManager::instance().user()->firstName.clear();
    // Thirty characters are past the limit of 20, so the panel starts with the general name until
    // the social login supplies a first name.
    platformUser(std::string(30, 'c'));
    make();
    model::UserManager::instance().user()->firstName = "Oona";
    root.dispatchEventWith(QLMStage::SOCIAL_USER_UPDATED);
    EXPECT_EQ(panel->townTxt()->text(), forest("Oona"));
    panel->setTownTxt("Tam");
    EXPECT_EQ(panel->townTxt()->text(), forest("Tam")) << "the setter works on the new text";
    // Counts the text fields in the current one's container that hold the word Forest. If the
    // rename puts in a new field, an old one left behind would make this 2.
    int names = 0;
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(panel->townTxt()->parent());
    for (int i = 0; i < container->numChildren(); ++i)
        if (auto* t = dynamic_cast<ui::QLMTextField*>(container->getChildAt(i).get()))
            names += t->text().find("Forest") != std::string::npos;
    EXPECT_EQ(names, 1) << "the old name left the panel";
}

TEST_F(IsoHUDTopCenterTest, TheMadeUpFriendShowsDozAndLoadsNothing) {
    make();
    EXPECT_FALSE(panel->friendImage()->visible());
    neighbour = persist::QLMFriend{};
    neighbour->id = IsoHUDTopCenter::MADE_UP_FRIEND_ID;
    neighbour->socialId = "-100";
    panel->visit();
    auto doz = std::dynamic_pointer_cast<rt::Image>(IsoHUDBar::art("Doz"));
    ASSERT_NE(doz, nullptr);
    // The panel's image and the one fetched here are compared by texture, since they need not be
    // the same object.
    EXPECT_EQ(dynamic_cast<rt::Image*>(panel->friendImage())->texture(), doz->texture());
    EXPECT_EQ(panel->friendPicture(), nullptr);
    for (auto* o : {panel->friendImage(), panel->friendImageBorder(), panel->friendBackground(),
                    panel->visitBackground()})
        EXPECT_TRUE(o->visible());
    panel->home();
    for (auto* o : {panel->friendImage(), panel->friendImageBorder(), panel->friendBackground(),
                    panel->visitBackground()})
        EXPECT_FALSE(o->visible());
    EXPECT_TRUE(panel->homeBackground()->visible());
}

TEST_F(IsoHUDTopCenterTest, ARealFriendsPictureIsLoadedFromTheSocialNetwork) {
    make();
    neighbour = persist::QLMFriend{};
    neighbour->id = 4200;
    neighbour->socialId = "10215566778899004321";
    neighbour->photoUrl = "https://pictures.example/4321.png";
    panel->visit();
    ASSERT_NE(panel->friendPicture(), nullptr);
    // Both must be the same object: a picture loaded into some other image would not be the one
    // the panel shows.
    EXPECT_EQ(panel->friendPicture()->displayImage().get(), panel->friendImage());
    panel->home();
    EXPECT_EQ(panel->friendPicture(), nullptr);
}

TEST_F(IsoHUDTopCenterTest, TheTreeExplainsEnchantment) {
    make();
    auto* tree = panel->tree();
    EXPECT_FALSE(panel->enchantmentTxt()->visible());
    touch.hover(centreOf(*tree));
    EXPECT_TRUE(panel->enchantmentTxt()->visible());
    // The label brought up by the hover must be gone again once the tap has opened the popup,
    // which gets half a second to appear.
    touch.tap(centreOf(*tree));
    seconds(0.5);
    EXPECT_NE(dynamic_cast<popups::EnchantmentExplanationPopup*>(
                  ui::QLMPopupManager::instance().currentPopup().get()),
              nullptr);
    EXPECT_FALSE(panel->enchantmentTxt()->visible());
}

}  // namespace
}  // namespace qlm::iso
