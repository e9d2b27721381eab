/*
 * Checks the popup that has a player choose between the account on this device and another one
 * passed in as a BasicUser. The first test compares the text fields of both summaries, the second
 * clicks each button and reads the choice left behind. Popups go through the shared
 * QLMPopupManager and get half a second to open before they are used.
 */
#include "qlm/popups/ConflictingAccountsPopup.h"

#include "GenericPopupScreens.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"

using qlm::model::UserManager;
using qlm::popups::ConflictingAccountsPopup;
using qlm::ui::QLMPopupManager;

namespace {

class ConflictingAccountsPopupTest : public qlmtest::GenericPopupScreens {};

TEST_F(ConflictingAccountsPopupTest, BothSummariesCountBoughtScenesAboveTheirAppeal) {
    auto& scenes = qlm::data::SceneLibrary::instance();
    const qlm::data::Scene* dear = scenes.getNextLockedSceneByAppeal(100);
    int cheap = scenes.getScenesUnlocked(100, {});
    ASSERT_NE(dear, nullptr);
    login(fixturePlayer(150, 1000, 20, 30));
    auto* me = UserManager::instance().user();
    // Both accounts stand at appeal 100, so only the bought scene sets their counts apart: this
    // device shows cheap, the other account cheap + 1.
    me->maxAppeal = 100;
    me->boughtScenes.clear();
    qlm::persist::BasicUser other;
    other.userId = 77;
    other.xp = 5000;
    other.premiumCurrency = 345;
    other.maxAppeal = 100;
    other.boughtScenes = {dear->internalID};
    auto popup = std::make_shared<ConflictingAccountsPopup>(other);
    QLMPopupManager::instance().showPopup(popup);
    seconds(0.5);
    EXPECT_EQ(popup->text("ThisDeviceRose_txt")->text(), "20");
    EXPECT_EQ(popup->text("FacebookRose_txt")->text(), "345");
    EXPECT_EQ(popup->text("ThisDeviceFable_txt")->text(), std::to_string(cheap));
    EXPECT_EQ(popup->text("FacebookFable_txt")->text(), std::to_string(cheap + 1));
    EXPECT_EQ(popup->text("ThisDeviceLvl_txt")->text(), std::to_string(me->level()));
    // getLevelForXp gives one less than the level on screen, hence the added 1.
    EXPECT_EQ(popup->text("FacebookLvl_txt")->text(),
              std::to_string(1 + UserManager::instance().getLevelForXp(5000)));
    EXPECT_FALSE(popup->child("Reccomended_txt")->visible());
    EXPECT_EQ(popup->choice, "NONE");
}

TEST_F(ConflictingAccountsPopupTest, EachButtonLeavesItsChoice) {
    login(fixturePlayer());
    const std::pair<const char*, const char*> rows[] = {
        {"ThisDevice_btn", "DEVICE"}, {"Facebook_btn", "FACEBOOK"}, {"CloseBtn", "NONE"}};
    for (const auto& [button, choice] : rows) {
        SCOPED_TRACE(button);
        auto popup = std::make_shared<ConflictingAccountsPopup>(qlm::persist::BasicUser{});
        std::string heard;
        // The choice is read while POPUP_CLOSE is being heard, so the popup must set it before the
        // event goes out; a listener would otherwise still read NONE.
        auto sub = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE,
                                           [&](rt::Event&) { heard = popup->choice; });
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        click(*popup->button(button));
        EXPECT_EQ(heard, choice);
        // The close takes time to finish, and the next row needs a manager with no popup left in
        // it.
        seconds(0.5);
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    }
}

}  // namespace
