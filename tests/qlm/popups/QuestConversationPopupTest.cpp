/*
 * Plays quest conversations in the popup, from a loaded quest to the tap that ends them. open()
 * prepares a popup for a quest id and hands it to the popup manager, press() taps its buttons
 * through the stage, and speaks() reads from the character movie who is shown and with which
 * expression. An unfinished quest plays its intro; a completed one plays its outro, whose last
 * page shows the reward. Most tests use a small art library built in SetUp, and the last one swaps
 * in the compiled art to compare it with the scripts.
 */
#include "qlm/popups/QuestConversationPopup.h"

#include <gtest/gtest.h>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/popups/QuestRewardText.h"
#include "qlm/quest/QuestTestSupport.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "support/CompiledContent.h"
#include "support/TouchDriver.h"
#include "support/UiLibrary.h"

namespace {

using qlm::popups::QuestConversationPopup;
using qlm::ui::QLMPopupManager;

// Knows a single item, so the reward line "Ink Pot x1" proves that the name came from here and not
// from the id. Town objects always get a name, which gives "Object teapotHouse" for the landmark.
class Names : public qlm::popups::IRewardNames {
public:
    std::optional<std::string> itemName(const std::string& id) const override {
        if (id == "Energy10") return std::string("Ink Pot");
        return std::nullopt;
    }
    std::string townObjectName(const std::string& id) const override { return "Object " + id; }
};

class QuestConversationPopupTest : public qlmtest::QuestFixture {
protected:
    // The stage, the scale and the library have to be in place before a popup is built, and the
    // manager needs a layer that is on the stage so that popups receive frames and touches.
    void SetUp() override {
        QuestFixture::SetUp();
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::conf::PellSettings::uiScale = 1;
        // The speakers: one layer per character, one frame per expression.
        rt::anim::MovieModel characters;
        characters.id = "Characters";
        for (const char* who : {"WhiteRabbit", "Hatter"}) {
            // Inside this loop the local layer hides the fixture's sprite of the same name, which
            // is created further down.
            rt::anim::LayerModel layer;
            layer.name = who;
            // Frames count from 0 while the scripts count expressions from 1, so [Hatter-3] is
            // shown by frame 2. The frames share one texture; just the frame number tells them
            // apart.
            for (int i = 0; i < 4; ++i) {
                rt::anim::KeyframeModel k;
                k.index = i;
                k.ref = "Face";
                layer.keyframes.push_back(k);
            }
            characters.layers.push_back(layer);
        }
        auto lib = qlmtest::UiLibraryBuilder()
                       .texture("Panel", 600, 400, 300, 200)
                       .texture("Text", 300, 60, 150, 30)
                       .texture("Face", 100, 100, 50, 50)
                       .texture("Btn", 160, 60, 80, 30)
                       .movie(characters)
                       .movie("Button", {{"face", "Btn"}, {"GetReward", "Btn"}, {"StartQuest", "Btn"}})
                       .movie("CloseMovie", {{"face", "Face"}})
                       .movie("Icons", {{"xp_icon", "Face"},
                                        {"money_icon", "Face"},
                                        {"EnergyIcon", "Face"},
                                        {"SungemIcon", "Face"}})
                       .movie("QuestConversation", {{"backgroundFadeLayer", "Face"},
                                                    {"Panel", "Panel"},
                                                    {"Characters", "Characters", -200, 0},
                                                    {"QuestRewardIcons", "Icons", 200, 100},
                                                    {"Content_txt", "Text", 0, -50},
                                                    {"reward_txt", "Text", 0, 60},
                                                    {"Tutorial_txt", "Text", 0, -150},
                                                    {"Continue_btn", "Button", 0, 150},
                                                    {"Close_btn", "CloseMovie", 280, -180}})
                       .build();
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", lib);
        layer = std::make_shared<rt::Sprite>();
        stage.addChild(layer);
        QLMPopupManager::instance().init(layer);
    }
    // Needs an engine made by the test beforehand. Null means that the quest has no conversation
    // to show, and in that case the popup never reaches the manager.
    std::shared_ptr<QuestConversationPopup> open(const std::string& questId) {
        auto popup = std::make_shared<QuestConversationPopup>(*engine, names);
        if (!popup->initialize(questId)) return nullptr;
        QLMPopupManager::instance().showPopup(popup);
        seconds(0.4);
        return popup;
    }
    // Taps the middle of the button's bounds on the stage, so the press passes through hit testing
    // like a player's touch. The wait covers the change of page or the closing.
    void press(qlm::ui::QLMButton* button) {
        rt::Rect b = button->asset()->getBounds(nullptr);
        touch.tap({b.x + b.width / 2, b.y + b.height / 2});
        seconds(0.4);
    }
    void seconds(double s) {
        // Adding 0.5 before the cast rounds to the nearest step of 10 ms. Without it a product
        // that comes out a hair below a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) stage.advanceFrame(0.01, nullptr);
    }
    // True when the movie stands on the given frame and the named character is the single visible
    // layer; one extra visible character makes it false.
    bool speaks(const QuestConversationPopup& p, const std::string& who, int frame) {
        auto* movie = dynamic_cast<rt::anim::Movie*>(p.characters().get());
        if (!movie || movie->currentFrame() != frame) return false;
        for (const auto& child : movie->children())
            if (child->visible() != (child->name() == who)) return false;
        return true;
    }

    // Declared before touch, which is constructed with this stage.
    rt::Stage stage{800, 600};
    rt::test::TouchDriver touch{stage};
    std::shared_ptr<rt::Sprite> layer;
    Names names;
};

// The first page has no label of its own and gets "More", as another page follows. The second
// brings "Hurry", which wins over the label a last page would otherwise get.
TEST_F(QuestConversationPopupTest, AnIntroPlaysPageByPageWithSpeakersAndLabels) {
    world.setXml("T",
                 "<chapter><quest id='q'><title>OK</title><character>hatter</character>"
                 "<intro>[Hatter-3]Tea?/\n[Rabbit-2]Late![buttonText]Hurry</intro>"
                 "<reward_type>xp</reward_type><reward_value>5</reward_value></quest></chapter>");
    auto& e = makeEngine();
    e.loadChapter(*world.xmlAsset("T"), 1);
    auto popup = open("q");
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->playsIntro());
    EXPECT_EQ(popup->pageCount(), 2u);
    EXPECT_EQ(popup->titleTxt()->text(), "- OK -");
    EXPECT_EQ(popup->contentTxt()->text(), "Tea?");
    EXPECT_EQ(popup->nextBtn()->btnText()->text(), "More");
    EXPECT_TRUE(speaks(*popup, "Hatter", 2));
    EXPECT_FALSE(popup->rewardFrame()->visible());
    EXPECT_TRUE(popup->voicesPlayed().empty());  // no voice is registered
    press(popup->nextBtn());
    EXPECT_EQ(popup->contentTxt()->text(), "Late!");
    EXPECT_EQ(popup->nextBtn()->btnText()->text(), "Hurry");
    // The script says Rabbit, but the layer is called WhiteRabbit; the page parser translates the
    // name, and expression 2 becomes frame 1.
    EXPECT_TRUE(speaks(*popup, "WhiteRabbit", 1));
    // The quest has a reward of 5 xp, yet even the last page of an intro keeps it hidden.
    EXPECT_FALSE(popup->rewardFrame()->visible());
    press(popup->nextBtn());
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
}

// The name becomes the suffix of the generated test, so it must consist of letters, digits or
// underscores. A null icon means that no icon may be visible.
struct OutroCase {
    const char* name;
    const char* quest;
    const char* rewardLine;
    const char* icon;  // the icon shown, or none
};

class QuestConversationOutroTest : public QuestConversationPopupTest,
                                   public ::testing::WithParamInterface<OutroCase> {};

TEST_P(QuestConversationOutroTest, TheOutrosLastPageShowsTheReward) {
    const auto& c = GetParam();
    world.goldAmount = 1000;
    auto& e = sampleEngine();
    // Completing the quest before opening is what makes the popup choose the outro.
    e.cheatComplete(c.quest);
    auto popup = open(c.quest);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->playsIntro());
    EXPECT_EQ(popup->nextBtn()->btnText()->text(), "Continue");
    // The reward is visible without a press, so the page on which these outros open is already
    // their last one.
    ASSERT_TRUE(popup->rewardFrame()->visible());
    EXPECT_EQ(popup->rewardTxt()->text(), c.rewardLine);
    auto* frame = dynamic_cast<rt::DisplayObjectContainer*>(popup->rewardFrame().get());
    for (const auto& child : frame->children()) {
        SCOPED_TRACE(child->name());
        // The test for null comes first because a string must not be compared with a null pointer.
        // For the landmark it makes the expected visibility false for every icon.
        EXPECT_EQ(child->visible(), c.icon && child->name() == c.icon);
    }
    press(popup->closeBtn());
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestConversationOutroTest,
    ::testing::Values(OutroCase{"Experience", "c1_tutorial_1", "Reward: 20 xp", "xp_icon"},
                      OutroCase{"Gold", "c1s2", "Reward: 200 gold", "money_icon"},
                      OutroCase{"Item", "c1build", "Reward: Ink Pot x1", "EnergyIcon"},
                      OutroCase{"Landmark", "complete_c1s4", "Reward: Object teapotHouse", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Once claimed, the quest would play its outro, but its script has none. The popup traces the
// failed conversion and refuses to open; an unknown quest id is refused in the same way.
TEST_F(QuestConversationPopupTest, AQuestWithoutTheConversationShowsNone) {
    world.goldAmount = 1000;
    auto& e = sampleEngine();
    e.enableQuestById("xmas_gift");
    ASSERT_TRUE(e.getQuestByID("xmas_gift")->tryToClaimReward());
    EXPECT_EQ(open("xmas_gift"), nullptr);
    EXPECT_TRUE(tracedLine("ERROR: null conversion in quest xmas_gift"));
    EXPECT_EQ(open("no_such_quest"), nullptr);
}

TEST_F(QuestConversationPopupTest, TheCompiledHudArtCarriesEveryScriptCharacter) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    // Replaces the library from SetUp, which has just two characters. It must happen before
    // open(), as the popup takes its art when it is built.
    tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", qlmtest::compiledLibrary("art/ui/IsoHud_atf.zip"));
    auto& e = sampleEngine();
    e.enableActions();
    auto popup = open("c1_tutorial_1");
    ASSERT_TRUE(popup);
    EXPECT_TRUE(speaks(*popup, "WhiteRabbit", 0));
    EXPECT_EQ(popup->nextBtn()->btnText()->text(), "OK");
    auto* characters = dynamic_cast<rt::DisplayObjectContainer*>(popup->characters().get());
    ASSERT_TRUE(characters);
    // Layers are found by name, so a script character without a layer of exactly that name could
    // not be shown. The trace names the quest whose character is missing.
    for (const auto& action : e.actions()) {
        auto* quest = dynamic_cast<qlm::quest::QLMQuestAction*>(action.get());
        SCOPED_TRACE(quest->id());
        bool found = false;
        for (const auto& child : characters->children()) found = found || child->name() == quest->character();
        EXPECT_TRUE(found);
    }
    press(popup->nextBtn());
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
}

}  // namespace
