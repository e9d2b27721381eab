/*
 * Drives a scene's entry screen through the popup manager with a faked server, and checks what
 * playing and buying powerup packs do to ink, roses and gold. The fixture opens the screen in FIND
 * mode and records ON_PLAY and ON_CLOSE in one list. A test sets the balances and the server's
 * answer first, then acts on the screen, then calls settle() for the answer and run() for the
 * animations. Loops share one fixture, so each pass closes its screen before the next opens. The
 * last test measures how parts are scaled at three stage sizes.
 */
#include "qlm/hog/HOGEntryScreen.h"

#include <gtest/gtest.h>

#include <span>

#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/model/UserManager.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/io/ImageCodec.h"
#include "support/CompiledContent.h"
#include "support/ScreenFixture.h"

using qlm::hog::HOGEntryScreen;
using qlm::popups::PurchaseList;
using qlm::popups::events::SceneSelectEvent;
using qlm::ui::QLMPopupManager;
using qlmtest::FakeRemoteEndpoint;

namespace {

class HOGEntryScreenTest : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The particle files and the scene lookup below both need the compiled content, so the
        // set-up ends here when it is missing.
        if (contentMissing) return;
        // Only two effects are told apart: an id other than INK_DROP_XML or CIRCLE_PARTICLE_IMG
        // gets the fable_cleared file of its kind.
        qlm::hog::ScreenParticles::setSource([](const std::string& xmlId, const std::string& textureId) {
            std::string xml = qlmtest::compiledFile(xmlId == "INK_DROP_XML" ? "particles/ink_drop.pex"
                                                                            : "particles/fable_cleared.pex");
            std::string png =
                qlmtest::compiledFile(textureId == "CIRCLE_PARTICLE_IMG" ? "art/particles/circle.png"
                                                                         : "art/particles/fable_cleared.png");
            // The span only points into png, so the string has to stay alive until decode()
            // returns.
            auto bitmap =
                rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
            return std::make_shared<rt::particles::ParticleSystem>(
                xml, rt::Texture::fromBitmap(std::move(bitmap)), 7);
        });
        scene = *qlm::data::SceneLibrary::instance().getSceneById("scnrabbithole");
    }
    void TearDown() override {
        // The source is set through a static call and would outlast the fixture, so it is taken
        // out before the screen and the base state go.
        qlm::hog::ScreenParticles::setSource(nullptr);
        screen.reset();
        ScreenFixture::TearDown();
    }

    // Replaces the fixture's screen, so a reference from an earlier call must not be used
    // afterwards. The events list is not cleared here: a test that opens several screens sees what
    // all of them sent. The 500 ms give the popup time to open.
    HOGEntryScreen& open() {
        screen =
            std::make_shared<HOGEntryScreen>(SceneSelectEvent(SceneSelectEvent::SELECT_SCENE, scene, "FIND"));
        screen->setFullscreen();
        subs += screen->addEventListener(HOGEntryScreen::ON_PLAY,
                                         [this](rt::Event&) { events.push_back("ON_PLAY"); });
        subs += screen->addEventListener(HOGEntryScreen::ON_CLOSE,
                                         [this](rt::Event&) { events.push_back("ON_CLOSE"); });
        QLMPopupManager::instance().showPopup(screen);
        run(500);
        return *screen;
    }
    qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    // Makes a pack priced in gold for the case (the sample packs are all priced in roses).
    void priceInGold(const char* packId) {
        // The library's item is shared, so the change reaches the screen and also later cases.
        // Whoever calls this has to set premium back to true.
        auto* pack = const_cast<qlm::data::Item*>(qlm::data::ItemLibrary::instance().getItemByName(packId));
        pack->premium = false;
    }

    qlm::data::Scene scene;
    std::shared_ptr<HOGEntryScreen> screen;
    std::vector<std::string> events;
    rt::SubscriptionBag subs;
};

}  // namespace

TEST_F(HOGEntryScreenTest, PlayChecksTheInkBeforeAskingTheServer) {
    // Ink equal to the scene's cost is enough, one less is not. With one short the screen decides
    // by itself: no request goes out and the outOfInk popup opens over it.
    for (int shortBy : {0, 1}) {
        SCOPED_TRACE(shortBy);
        remote.sent.clear();
        user().setEnergy(scene.energy - shortBy);
        open();
        screen->onPlay();
        if (shortBy == 0) {
            EXPECT_EQ(remote.sentCount("startScene"), 1u);
            EXPECT_EQ(remote.sent.back().args.at(0).asString(), "scnrabbithole");
            EXPECT_TRUE(screen->playButton()->disabled());
        } else {
            EXPECT_EQ(remote.sentCount("startScene"), 0u);
            auto* ink = lastOpened("outOfInk");
            ASSERT_NE(ink, nullptr);
            // The screen names itself as host. The cast gives both sides the same pointer type,
            // since a base part may lie at another address than the whole object.
            EXPECT_EQ(ink->host, static_cast<qlm::popups::InkListHost*>(screen.get()));
            EXPECT_EQ(screen->overlay(), ink->popup);
        }
        settle();
        screen->close();
        run(1000);
        // Emptied so that lastOpened() cannot find a popup of the earlier pass.
        opened.clear();
    }
}

TEST_F(HOGEntryScreenTest, AcceptedStartTakesTheInkOnceAndPlaysAfterTheInkDrop) {
    user().setEnergy(30);
    open();
    // The answer has to be in place before onPlay() sends the request. NONE is the status of an
    // accepted start.
    remote.answer("startScene", FakeRemoteEndpoint::status("NONE"));
    screen->onPlay();
    settle();
    // The ink is taken when the answer arrives, while the drop is still running. The same check
    // after the drop shows that its end does not charge again.
    EXPECT_EQ(user().energy(), 30 - scene.energy);
    EXPECT_TRUE(screen->inkDropRunning());
    EXPECT_TRUE(screen->playButton()->disabled());
    EXPECT_TRUE(screen->buyButton(0).disabled());
    EXPECT_TRUE(QLMPopupManager::instance().currentTopBar()->closeBtn->disabled());
    // Nothing reacts meanwhile: the strip's close and the buy buttons are dead.
    tap(*QLMPopupManager::instance().currentTopBar()->closeBtn->asset());
    tap(*screen->buyButton(0).asset());
    run(900);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(lastOpened("powerupSale"), nullptr);
    // At 900 ms nothing has been sent; 3000 ms later the drop is over. Comparing the whole list
    // also rules out a second ON_PLAY and an ON_CLOSE.
    run(3000);
    EXPECT_EQ(events, std::vector<std::string>{"ON_PLAY"});
    EXPECT_EQ(user().energy(), 30 - scene.energy);
    EXPECT_TRUE(screen->closed());
    EXPECT_EQ(remote.sentCount("startScene"), 1u);
}

TEST_F(HOGEntryScreenTest, RefusedStartsLeaveTheInkAndEnablePlay) {
    struct Case {
        const char* code;
        bool inkList;
    };
    // The user holds 30 ink, so the screen lets both starts through and the refusal comes from the
    // server. Lack of ink closes the screen and opens the ink list; a scene not owned leaves the
    // screen open without a list.
    for (const Case& c : {Case{"INSUFFICIENT_ENERGY", true}, Case{"SCENE_NOT_OWNED", false}}) {
        SCOPED_TRACE(c.code);
        user().setEnergy(30);
        size_t listsBefore = lists.size();
        open();
        remote.answer("startScene", FakeRemoteEndpoint::status(c.code));
        screen->onPlay();
        settle();
        run(500);
        EXPECT_EQ(user().energy(), 30);
        EXPECT_FALSE(screen->playButton()->disabled());
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(lists.size(), listsBefore + (c.inkList ? 1 : 0));
        EXPECT_EQ(screen->closed(), c.inkList);
        if (c.inkList) {
            EXPECT_EQ(lists.back().list, PurchaseList::Ink);
            // The list gets the screen itself, so that it can show the same one again.
            EXPECT_EQ(lists.back().from, screen);
            // The list closes and shows the same screen again: play enabled, the name on the strip.
            screen->playButton()->disable();
            screen->setClosed(false);
            QLMPopupManager::instance().showPopup(screen);
            run(500);
            EXPECT_FALSE(screen->playButton()->disabled());
            ASSERT_NE(screen->titleText(), nullptr);
            EXPECT_EQ(screen->titleText()->text(), scene.display);
            screen->dontDispose = false;
        }
        screen->close();
        run(1000);
    }
}

// The balance in the pack's own currency is the cost minus shortBy, and the other currency is 100.
// A price tested or charged in the wrong currency therefore shows in the popup, in the request or
// in the balances.
TEST_F(HOGEntryScreenTest, PowerupPacksAreTestedAndChargedInTheirOwnCurrency) {
    struct Case {
        const char* name;
        bool gold;
        int shortBy;
        bool confirm;
    };
    const Case cases[] = {
        {"rose pack, roses equal to the cost", false, 0, true},
        {"rose pack, one rose short", false, 1, false},
        {"gold pack, gold equal to the cost", true, 0, true},
        {"gold pack, one gold short", true, 1, false},
        {"rose pack, confirmation cancelled", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.gold) priceInGold("pack_swapper_5");
        auto* pack = qlm::data::ItemLibrary::instance().getItemByName("pack_swapper_5");
        user().premiumCurrency = c.gold ? 100 : pack->cost - c.shortBy;
        user().gameCurrency = c.gold ? pack->cost - c.shortBy : 100;
        int rosesBefore = user().premiumCurrency, goldBefore = user().gameCurrency;
        remote.sent.clear();
        size_t listsBefore = lists.size();
        open();
        // Read before buying, because the pack adds 5 to whatever the user already owns.
        long owned = stats->itemQuantity("swapperHint");
        screen->onSwapperBuy();
        run(500);
        if (c.shortBy > 0) {
            auto* cant = lastOpened("cantAfford");
            ASSERT_NE(cant, nullptr);
            EXPECT_EQ(cant->premium, !c.gold);
            EXPECT_EQ(cant->shortBy, 1);
            EXPECT_EQ(cant->picture, 5);
            // Continue leads to the purchase list of the currency that ran short, and the screen
            // closes to make room. No ON_CLOSE may be sent on that way.
            tap(*cant->popup->continueBtn()->asset());
            run(500);
            ASSERT_EQ(lists.size(), listsBefore + 1);
            EXPECT_EQ(lists.back().list, c.gold ? PurchaseList::Gold : PurchaseList::Roses);
            EXPECT_TRUE(screen->closed());
            EXPECT_TRUE(events.empty());
            screen->dontDispose = false;
        } else {
            auto* sale = lastOpened("powerupSale");
            ASSERT_NE(sale, nullptr);
            EXPECT_EQ(sale->item, "pack_swapper_5");
            // Continue confirms the purchase and the close button cancels it; a cancelled one must
            // send nothing.
            tap(c.confirm ? *sale->popup->continueBtn()->asset() : *sale->popup->closeBtn()->asset());
            run(500);
            if (!c.confirm) {
                EXPECT_EQ(remote.sentCount("purchaseItem"), 0u);
            } else {
                ASSERT_EQ(remote.sentCount("purchaseItem"), 1u);
                EXPECT_EQ(remote.sent.back().args.at(0).asString(), "pack_swapper_5");
                EXPECT_EQ(remote.sent.back().args.at(1).asBool(), !c.gold) << "paid in roses";
                // Stock, button text and balances are compared only after the server's answer.
                // Just the pack's own currency falls, by the full cost.
                settle();
                EXPECT_EQ(stats->itemQuantity("swapperHint"), owned + 5);
                EXPECT_EQ(screen->buyButton(1).btnText()->text(), std::to_string(owned + 5));
                EXPECT_EQ(user().premiumCurrency, c.gold ? rosesBefore : rosesBefore - pack->cost);
                EXPECT_EQ(user().gameCurrency, c.gold ? goldBefore - pack->cost : goldBefore);
            }
        }
        screen->close();
        run(1000);
        opened.clear();
        // Undoes priceInGold(), so that the next rose case finds the pack priced in roses again.
        const_cast<qlm::data::Item*>(pack)->premium = true;
    }
}

TEST_F(HOGEntryScreenTest, FittingKeepsThePartsUndistortedAtEveryAspect) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{1600, 768}, std::pair{1024, 1100}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The size is set before open(), so the screen is laid out for this aspect from the start.
        stage.setStageSize(w, h);
        stage.setNativeSize(w, h);
        open();
        // Multiplies an object's scale with those of all its parents, which gives the scale seen
        // on the stage. An object may carry an uneven scale of its own just to cancel an uneven
        // parent, so its own values would not show distortion.
        auto total = [](const rt::DisplayObject& o) {
            rt::Point s{o.scaleX(), o.scaleY()};
            for (auto* p = o.parent(); p; p = p->parent()) {
                s.x *= p->scaleX();
                s.y *= p->scaleY();
            }
            return s;
        };
        auto bar = total(*screen->child("BottomHogEntryUI"));
        auto board = total(*screen->child("Leaderboard"));
        auto start = total(*screen->child("PlayBtn"));
        EXPECT_NEAR(board.x / board.y, 1, 1e-3);
        EXPECT_NEAR(start.x / start.y, 1, 1e-3);
        // Both parts are even in x and y, so comparing x alone is enough for their ratio.
        EXPECT_NEAR(board.x / start.x, 1.3, 1e-3);
        float sx = screen->asset()->scaleX(), sy = screen->asset()->scaleY();
        // When the screen is stretched in width the bar stays at its natural size; otherwise it
        // follows the width scale on both axes and so keeps its shape.
        if (sx > 1) {
            EXPECT_NEAR(bar.x, 1, 1e-3);
            EXPECT_NEAR(bar.y, 1, 1e-3);
        } else {
            EXPECT_NEAR(bar.x, sx, 1e-3);
            EXPECT_NEAR(bar.y, sx, 1e-3);
        }
        (void)sy;
        screen->close();
        run(1000);
    }
}
