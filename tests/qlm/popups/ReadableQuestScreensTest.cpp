// The quest log, the quest details and the tutorial's narrator in the compiled art, as a player sees
// them: every text lies inside its panel and box, no two texts print over each other, and each text
// stands out from what lies around it enough to be read.

#include <gtest/gtest.h>

#include <functional>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/popups/QuestDetailsPopup.h"
#include "qlm/popups/QuestListPopup.h"
#include "qlm/popups/QuestRewardText.h"
#include "qlm/popups/RewardNamesFake.h"
#include "qlm/quest/QuestTestSupport.h"
#include "qlm/tutorial/TutorialPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "support/CompiledContent.h"
#include "support/ScreenLayout.h"
#include "support/Screenshots.h"

namespace {

using qlm::ui::QLMPopupManager;

// The game around the quest screens: nothing it is asked for happens.
class QuietHost : public qlm::popups::QuestDetailsHost {
public:
    // The quest popups take their host as a reference to this interface, so the overrides only
    // have to give answers that lead nowhere.
    void raiseOnHud(qlm::popups::events::QuestDetailsSelectEvent&) override {}
    std::shared_ptr<qlm::ui::QLMPopup> makeDetails(const std::string&) override { return nullptr; }
    bool fastClaim(const qlm::ui::QLMPopup&) const override { return false; }
    std::unique_ptr<qlm::popups::TownObjectIcon> townObjectIcon(const std::string&) override {
        return nullptr;
    }
    // The optional carries a value, and that value is true: every scene asked about counts as
    // known and unlocked.
    std::optional<bool> sceneUnlocked(const std::string&) override { return true; }
    void offerScene(const std::string&, const std::string&, qlm::popups::QuestDetailsPopup&) override {}
    bool beaconStands(const std::string&) override { return false; }
    void finishOrStaffBeacon(const std::string&) override {}
    bool hasSocialId() override { return true; }
    void offerSocialLogin() override {}
    void disableCurrentPopup() override {}
    // The balance is a constant, and takeSkipPrice() below does not lower it, so the screens show
    // 10 roses however often they ask.
    int roses() override { return 10; }
    // The callback is dropped uncalled, so a purchase started through this host gets no answer.
    void buyQuestAction(const std::string&, std::function<void(const std::string&)>) override {}
    void takeSkipPrice(int) override {}
    void trackSkip(const std::string&, int) override {}
    void showRoses() override {}
};

// Puts a stage with the compiled libraries and a popup layer around the quest engine of the base
// fixture. Time stands still unless a test calls seconds().
class ReadableQuestScreens : public qlmtest::QuestFixture {
protected:
    void SetUp() override {
        QuestFixture::SetUp();
        // The skip returns from SetUp() at once and the test body does not run, but TearDown()
        // still does. It therefore has to cope with a popup manager that this SetUp() did not
        // initialise and a stage without the layer.
        if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              qlmtest::compiledLibrary("art/ui/GenericPopup_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("LINKED_LIBRARY",
                                              qlmtest::compiledLibrary("art/ui/LinkedLibrary_atf.zip"));
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        QLMPopupManager::instance().init(layer);
    }
    void TearDown() override {
        // The popup manager is a singleton and outlives the test, so it is disposed here, before
        // the layer it was given leaves the stage.
        QLMPopupManager::instance().dispose();
        stage.removeChildren(0, -1, true);
        QuestFixture::TearDown();
    }
    // Plays time as frames of 10 ms, so that animations pass through their steps instead of one
    // large jump. Adding 0.5 rounds to the nearest frame: 0.29 * 100 can come out just under 29,
    // and the cast alone would then give 28.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }

    // Declared before the layer, the names and the host, so it is destroyed after them.
    rt::Stage stage{1024, 768};
    std::shared_ptr<rt::Sprite> layer;
    qlmtest::ObjectRewardNames names;
    QuietHost host;
};

TEST_F(ReadableQuestScreens, EveryTextReadsOnItsPanel) {
    auto& e = sampleEngine();
    e.enableActions();
    // Must be fatal, because the next line takes front() of this list.
    ASSERT_FALSE(e.enabledQuests().empty());
    const std::string quest = e.enabledQuests().front()->id();
    // The screen is held as a function, so a popup is built when its turn comes and not while the
    // table is filled.
    struct Screen {
        const char* name;
        std::function<std::shared_ptr<qlm::ui::QLMPopup>()> open;
    };
    const Screen screens[] = {
        {"quest-log", [&] { return std::make_shared<qlm::popups::QuestListPopup>(e, names, host); }},
        {"quest-details",
         [&]() -> std::shared_ptr<qlm::ui::QLMPopup> {
             // A quest that cannot be initialised becomes a null popup, which the loop turns into
             // a fatal failure under the screen's name.
             auto details = std::make_shared<qlm::popups::QuestDetailsPopup>(e, names, host);
             return details->initialize(quest) ? details : nullptr;
         }},
        {"tutorial-popup",
         [] {
             return std::make_shared<qlm::tutorial::TutorialPopup>(
                 1, "Tap the shoe when you find it in the picture.", "Show me", "Welcome to Quillmere!");
         }},
    };
    auto backend = rt::SdlRenderBackend::headless();
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        auto popup = screen.open();
        ASSERT_NE(popup, nullptr);
        QLMPopupManager::instance().showPopup(popup);
        // 200 frames pass before anything is measured, so the checks see the popup after its
        // opening and not in the middle of it.
        seconds(2);
        // ADD_FAILURE does not end the test, so one run reports each layout and contrast fault
        // found and still goes on to the remaining screens.
        for (const std::string& fault : qlmtest::layoutFaults(stage)) ADD_FAILURE() << fault;
        for (const std::string& fault : qlmtest::contrastFaults(stage, *backend)) ADD_FAILURE() << fault;
        qlmtest::writeScreenshot(stage, *backend, std::string("readable-") + screen.name, 0);
        popup->close();
        // The checks look at the whole stage, so the closed popup gets 100 frames to go away. Its
        // texts would otherwise be measured together with those of the next screen.
        seconds(1);
    }
    // The stage's painter belongs to the backend.
    stage.releasePainter();
}

}  // namespace
