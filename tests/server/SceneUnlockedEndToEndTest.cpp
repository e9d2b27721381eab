// The root's answer to a rise of the town's appeal past a scene's cost: the scene-unlocked popup,
// queued like any other; its fables button opens the realms map, its continue button does not.
#include <gtest/gtest.h>

#include "RootFixture.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/SceneUnlockedPopup.h"

namespace qlmtest {
namespace {

class SceneUnlockedEndToEnd : public RootFixture {};

TEST_F(SceneUnlockedEndToEnd, AnAppealRiseShowsThePopupAndOnlyTheFablesButtonOpensTheMap) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    closeWhatTheTownShows();
    auto& scenes = qlm::data::SceneLibrary::instance();
    struct Case {
        const char* scene;
        bool fables;
    } cases[] = {{"scnteaparty", false}, {"scnqueensgarden", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const auto* scene = scenes.getSceneById(c.scene);
        ASSERT_NE(scene, nullptr);
        qlm::model::UserManager::instance().updateMaxAppeal(scene->appealCost);
        ASSERT_TRUE(runUntil([&] { return current<qlm::popups::SceneUnlockedPopup>() != nullptr; }, 300))
            << "no popup for the scene";
        runFor(800);
        auto* popup = current<qlm::popups::SceneUnlockedPopup>();
        EXPECT_EQ(popup->sceneNameText()->text(), scene->display);
        shot(std::string("scene_unlocked_") + c.scene);
        tapCentreOf(*(c.fables ? popup->thirdBtn() : popup->continueBtn())->asset());
        runFor(800);
        EXPECT_EQ(current<qlm::popups::RealmsMapPopup>() != nullptr, c.fables);
        closeWhatTheTownShows();
    }
}

}  // namespace
}  // namespace qlmtest
