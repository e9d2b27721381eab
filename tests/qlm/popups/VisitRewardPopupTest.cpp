#include "qlm/popups/VisitRewardPopup.h"

#include <span>

#include "qlm/hog/ScreenParticles.h"
#include "qlm/model/FakeQLMFriend.h"
#include "qlm/popups/SocialScreensFixture.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "runtime/io/ImageCodec.h"

using qlm::popups::VisitRewardPopup;

namespace {

class VisitRewardPopupTest : public qlmtest::SocialScreensFixture {
protected:
    // The base fixture is set up first, then the particle source is replaced by one that builds
    // the effect from the compiled files, whatever names it is asked for.
    void SetUp() override {
        SocialScreensFixture::SetUp();
        qlm::hog::ScreenParticles::setSource([](const std::string&, const std::string&) {
            std::string xml = qlmtest::compiledFile("particles/fable_cleared.pex");
            std::string png = qlmtest::compiledFile("art/particles/fable_cleared.png");
            // The decoder takes bytes while the file was read into a string, so the span merely
            // views the string's data; png has to live until the decoding is done.
            auto bitmap =
                rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
            return std::make_shared<rt::particles::ParticleSystem>(
                xml, rt::Texture::fromBitmap(std::move(bitmap)), 7);
        });
        // Granted up front, so that a share can get as far as the post which the share test looks
        // for in the platform's log.
        platform.statuses[qlm::services::FacebookPermissions::PERMISSION_TYPE_PUBLISH_ACTION] =
            qlm::services::FacebookPermissions::PERMISSION_STATUS_GRANTED;
    }
    void TearDown() override {
        // The source is set on the class, not on one popup, so it would outlast this test if it
        // were not taken back.
        qlm::hog::ScreenParticles::setSource(nullptr);
        SocialScreensFixture::TearDown();
    }
    // The default friend appears as "Tam S" in the popup's own texts but as "Tam Stone" in the
    // shared post.
    std::shared_ptr<VisitRewardPopup> open(bool gold, bool ink,
                                           qlm::persist::QLMFriend f = buddy(4200, "Tam")) {
        auto popup = std::make_shared<VisitRewardPopup>(gold, ink, f);
        show(popup);
        return popup;
    }
    // Texts are looked up before other children, and a name that is found as neither counts as
    // hidden.
    static bool shown(const VisitRewardPopup& p, const char* name) {
        if (auto* t = p.text(name)) return t->visible();
        auto c = p.child(name);
        return c && c->visible();
    }
    // Treats the icon and its amount as one group, from the icon's left edge to the text's right
    // edge. An icon starting at 100 with a text at 150 that is 50 wide has its middle at (100 +
    // 150 + 50) / 2 = 150.
    static float middleOf(const VisitRewardPopup& p, const char* icon, const char* amount) {
        float left = p.child(icon)->getBounds(p.asset().get()).x;
        auto* t = p.text(amount);
        return (left + t->x() + t->width()) / 2;
    }
    static float panelMiddle(const VisitRewardPopup& p) {
        rt::Rect b = p.child("Panel")->getBounds(p.asset().get());
        return b.x + b.width / 2;
    }
};

TEST_F(VisitRewardPopupTest, WhatTheVisitPaidDecidesTheRewardsTheTextAndTheShare) {
    struct Case {
        bool gold, ink;
        const char* giftText;
    } cases[] = {{true, false, "GAVE:Tam S"},
                 {false, true, "GAVE:Tam S"},
                 {true, true, "GAVE:Tam S"},
                 {false, false, "VISIT_COME_BACK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gold) + std::to_string(c.ink));
        auto popup = open(c.gold, c.ink);
        EXPECT_EQ(shown(*popup, "GoldReward"), c.gold);
        EXPECT_EQ(shown(*popup, "GoldRewardText"), c.gold);
        EXPECT_EQ(shown(*popup, "InkReward"), c.ink);
        EXPECT_EQ(shown(*popup, "InkRewardText"), c.ink);
        // The amounts are expected in all four cases, even where the text is hidden, so visibility
        // alone tells the player what was paid.
        EXPECT_EQ(popup->text("GoldRewardText")->text(), "+50");
        EXPECT_EQ(popup->text("InkRewardText")->text(), "+2");
        EXPECT_EQ(popup->text("VisitFriendGift_txt")->text(), c.giftText);
        EXPECT_EQ(popup->text("VisitFriend_txt")->text(), "FOREST:Tam S");
        // A visit that paid nothing has neither the share button nor a visible OK button, and its
        // gift text changes to the come-back line.
        EXPECT_EQ(popup->shareButton() != nullptr, c.gold || c.ink);
        EXPECT_EQ(shown(*popup, "OkBtn"), c.gold || c.ink);
        if (c.gold != c.ink) {
            EXPECT_NEAR(c.gold ? middleOf(*popup, "GoldReward", "GoldRewardText")
                               : middleOf(*popup, "InkReward", "InkRewardText"),
                        panelMiddle(*popup), 0.5)
                << "the one reward stands in the middle";
        }
        if (c.gold && c.ink) {
            EXPECT_LT(middleOf(*popup, "GoldReward", "GoldRewardText"), panelMiddle(*popup))
                << "both stay at their places";
        }
        popup->close();
        seconds(0.5);
    }
}

TEST_F(VisitRewardPopupTest, TheGuideShowsItsPortraitAndNoDownloadStarts) {
    auto popup = open(true, false, qlm::model::FakeQLMFriend::make());
    EXPECT_TRUE(popup->child("Doz"));
    EXPECT_FALSE(popup->child("Friend_icon")->visible());
    EXPECT_EQ(popup->picture(), nullptr);
    EXPECT_TRUE(pictures.urls.empty());
    popup->close();
    seconds(0.5);
    // An ordinary friend does start a download. Finding exactly one address here shows that the
    // list records them, and that its emptiness above meant something.
    auto other = open(true, false);
    EXPECT_EQ(pictures.urls, (std::vector<std::string>{"http://pics/13200.jpg"}));
}

TEST_F(VisitRewardPopupTest, AShareWithASocialIdPostsTheVisitAndCloses) {
    auto popup = open(true, true);
    EXPECT_EQ(popup->shareImage(), "quest_map");
    click(popup->shareButton());
    settle();
    ASSERT_FALSE(platform.log.empty());
    // The post's picture address is built from the same name that shareImage() gives, so the two
    // must change together.
    EXPECT_EQ(platform.log.back(), "streamPublish |-|https://apps.example/quillmere|" +
                                       qlm::services::DatabaseService::iconImageUrl("quest_map") +
                                       "|VISITED:Mira Quill:Tam Stone");
    ASSERT_FALSE(tracker->events.empty());
    auto& e = tracker->events.back();
    EXPECT_EQ(tarnwick::core::propToText(e.at("action")), "Social Share");
    EXPECT_EQ(tarnwick::core::propToText(e.at("Share Type")), "Visit Friend");
    EXPECT_TRUE(popup->closed());
}

TEST_F(VisitRewardPopupTest, AShareWithoutASocialIdAsksForTheLoginAndStays) {
    // The id is cleared before the popup is opened, so the popup has no social id at any point of
    // its life.
    user().socialId.clear();
    auto popup = open(true, false);
    click(popup->shareButton());
    EXPECT_EQ(rootEvents, (std::vector<std::string>{"facebookLogin"}));
    EXPECT_FALSE(popup->closed());
    // rfind with position 0 can match only at the start of the line, so this asks whether a line
    // begins with "streamPublish". The whole log is searched, as a post might be followed by other
    // lines.
    for (auto& line : platform.log) EXPECT_EQ(line.rfind("streamPublish", 0), std::string::npos);
}

TEST_F(VisitRewardPopupTest, AResizeKeepsTheEmitterAtTheBottomAndTheBeamAtTheTop) {
    auto popup = open(true, false);
    for (auto [w, h] : {std::pair{800, 600}, std::pair{1280, 720}}) {
        SCOPED_TRACE(w);
        // The stage gets its new size before the popup is told, so that handleResize has the new
        // measures to lay out by.
        stage.setStageSize(w, h);
        popup->handleResize();
        ASSERT_TRUE(popup->emitter());
        // The emitter's position is in the popup's own coordinates, which shift and scale with the
        // layout, so it is converted before it is compared with the stage. At 800 by 600 the
        // emitter belongs at (400, 600) and the beam at (400, 0).
        rt::Point bottom = popup->asset()->localToGlobal({static_cast<float>(popup->emitter()->emitterX()),
                                                          static_cast<float>(popup->emitter()->emitterY())});
        EXPECT_NEAR(bottom.x, w / 2.0, 1);
        EXPECT_NEAR(bottom.y, h, 1);
        auto beam = popup->sunBeam();
        ASSERT_TRUE(beam);
        rt::Point top = popup->asset()->localToGlobal({beam->x(), beam->y()});
        EXPECT_NEAR(top.x, w / 2.0, 1);
        EXPECT_NEAR(top.y, 0, 1);
        // The beam is half as wide again as the stage: 1200 at a width of 800, give or take 16,
        // and 1920 at 1280.
        EXPECT_NEAR(beam->getBounds(nullptr).width, 1.5 * w, 0.02 * w);
    }
}

}  // namespace
