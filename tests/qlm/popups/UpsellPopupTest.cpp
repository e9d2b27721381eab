/*
 * Checks the popup that offers a larger rose pack beside the one the player picked. The popup is
 * built from a library item, and the tests compare its texts and amounts with the two packs'
 * prices and contents, under catalogue prices and then store prices. Further tests read the choice
 * that each button leaves behind, the picture and sun gems shown for each pack, and the place and
 * look of the close button on a rendered stage.
 */
#include "qlm/popups/UpsellPopup.h"

#include "qlm/data/ItemLibrary.h"
#include "qlm/popups/StoreContent.h"
#include "runtime/render/Bitmap.h"
#include "runtime/render/SdlRenderBackend.h"

using qlm::popups::UpsellPopup;

namespace {

class UpsellPopupTest : public qlmtest::StoreContent {
protected:
    // Catalogue prices of the plain rose pack and its variant, for the cases without store items.
    void pricedCatalogue() {
        // The two items differ by 12 - 5 = 7 roses and 10 - 5 = 5 dollars, which are the extras
        // that the catalogue cases expect.
        pugi::xml_document items;
        items.load_string(
            "<Items><Item internalId='premium5' displayName='Pouch' cost='5' value='5' type='CUR' "
            "description='Five roses'/><Item internalId='premium5_upsell' displayName='Pouch+' cost='10' "
            "value='12' type='CUR' bonus='Only' description='Twelve roses'/></Items>");
        qlm::data::ItemLibrary::instance().loadItemXml(items);
    }
    // The lookup's result is dereferenced at once, so the id must already be in the library. The
    // half second lets the popup get onto the stage before its parts are read or clicked.
    std::shared_ptr<UpsellPopup> open(const std::string& id) {
        auto popup = std::make_shared<UpsellPopup>(*qlm::data::ItemLibrary::instance().getItemByName(id));
        qlm::ui::QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
        return popup;
    }
};

TEST_F(UpsellPopupTest, ShowsThePriceAndWhatTheVariantAddsOnEachTarget) {
    // In the store cases half of 1000 cents makes the plain pack $5, and the variant's 1999 cents
    // are 1499 more, which shows as 15. The target changes just the plain pack's price text, $5
    // against $4.99; the extra money is in whole dollars on both.
    struct Case {
        const char* name;
        const char* target;
        std::vector<qlm::data::BuyableItem> store;
        const char* subtitle;
        int extraRoses;
        long long extraMoney;
        const char* upsellSubtitle;
    } cases[] = {
        {"catalogue prices", "ANDROID", {}, "Five roses - $5", 7, 5, "Only $5"},
        {"catalogue prices on IOS", "IOS", {}, "Five roses - $4.99", 7, 5, "Only $5"},
        {"store prices at half price",
         "ANDROID",
         {{"premium5", 0.5, 1000}, {"premium5_upsell", 0, 1999}},
         "Five roses - $5",
         7,
         15,
         "Only $15"},
        {"store prices on IOS",
         "IOS",
         {{"premium5", 0.5, 1000}, {"premium5_upsell", 0, 1999}},
         "Five roses - $4.99",
         7,
         15,
         "Only $15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Store items are only ever added: the cases without them come first.
        pricedCatalogue();
        qlm::data::ItemLibrary::instance().setBuyableItems(c.store);
        target(c.target);
        auto popup = open("premium5");
        EXPECT_EQ(popup->text("ItemSubtitle_txt")->text(), c.subtitle);
        EXPECT_EQ(popup->extraRoses(), c.extraRoses);
        EXPECT_EQ(popup->extraMoney(), c.extraMoney);
        EXPECT_EQ(popup->text("UpsellTitle_txt")->text(), "ADD:" + std::to_string(c.extraRoses));
        EXPECT_EQ(popup->text("UpsellSubtitle_txt")->text(), c.upsellSubtitle);
        EXPECT_EQ(popup->text("YourOrder_txt")->text(), "Your order");
        // Each case ends with no popup left open, so the next one is shown by itself and with its
        // own prices.
        qlm::ui::QLMPopupManager::instance().closeAllPopups();
        seconds(0.5);
    }
}

TEST_F(UpsellPopupTest, EachButtonRecordsItsChoice) {
    struct Case {
        const char* name;
        qlm::ui::QLMButton* (UpsellPopup::*button)() const;
        std::optional<std::string> choice;
    } cases[] = {
        {"continue", &UpsellPopup::continueBtn, "premium5"},
        {"add to order", &UpsellPopup::upsellBtn, "premium5_upsell"},
        {"close", &UpsellPopup::closeBtn, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = open("premium5");
        // The outer optional tells whether the close event came at all, the inner one whether a
        // pack was chosen. The close button has to give a filled outer value with an empty one
        // inside, which a single optional could not tell from a missing event.
        std::optional<std::optional<std::string>> atClose;
        // The choice is copied inside the listener because code that reacts to the close reads it
        // there: it has to be set before the event is raised, not after.
        auto sub = popup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [&](rt::Event&) {
            atClose = popup->itemChoice() ? std::optional<std::string>(popup->itemChoice()->internalId)
                                          : std::nullopt;
        });
        click(((*popup).*c.button)());
        ASSERT_TRUE(atClose.has_value()) << "closed by its button";
        EXPECT_EQ(*atClose, c.choice) << "read on the close event";
        // A second press changes nothing.
        click(popup->continueBtn());
        // After "add to order" the choice must still be premium5_upsell, although continue by
        // itself would give premium5; after the close button it must stay empty. The popup can
        // still be read here because the test holds its own pointer to it.
        EXPECT_EQ(
            popup->itemChoice() ? std::optional<std::string>(popup->itemChoice()->internalId) : std::nullopt,
            c.choice);
        seconds(1);
    }
}

TEST_F(UpsellPopupTest, ShowsThePackPictureAndTheSunGemsOfEachPack) {
    struct Case {
        const char* pack;
        const char* picture;
        const char* gems1;  // none when hidden
        const char* gems2;
    } cases[] = {
        {"premium5", "Rose1", nullptr, nullptr},           {"premium30", "Rose2", nullptr, nullptr},
        {"premiumWithSunGemPack63", "Rose3", "3", "8"},    {"premium165", "Rose4", nullptr, "2"},
        {"premiumWithSunGemPack360", "Rose5", "20", "45"}, {"premium750", "Rose6", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        auto popup = open(c.pack);
        // All six pictures are checked, so a second rose left visible fails as surely as a missing
        // one.
        for (int i = 1; i <= 6; ++i) {
            std::string rose = "Rose" + std::to_string(i);
            EXPECT_EQ(shown(*popup, rose), rose == c.picture) << rose;
        }
        // The icon, the amount and the "free" label of one pack go together. With no gems
        // expected, the amount's text may be absent or merely hidden. The two packs are
        // independent: premium165 has no gems itself while its variant has 2.
        auto gems = [&](const char* icon, const char* amount, const char* free, const char* expected) {
            EXPECT_EQ(shown(*popup, icon), expected != nullptr) << icon;
            auto* text = popup->text(amount);
            if (!expected) {
                EXPECT_TRUE(!text || !text->visible()) << amount;
                return;
            }
            // A failed ASSERT returns from this lambda alone; the test itself goes on with the
            // next pack.
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), expected);
            ASSERT_NE(popup->text(free), nullptr);
            EXPECT_EQ(popup->text(free)->text(), "free");
        };
        gems("Sungem_1", "AmountGems_txt", "Free_txt", c.gems1);
        gems("Sungem_2", "AmountGems2_txt", "Free2_txt", c.gems2);
        qlm::ui::QLMPopupManager::instance().closeAllPopups();
        seconds(0.5);
    }
}

}  // namespace

// The close button is a player's way out of the order: it shows its cross and lies on the panel,
// not over its edge.
TEST_F(UpsellPopupTest, TheCloseButtonShowsItsCrossOnThePanel) {
    // The skip comes before the bounds are compared, so without a renderer the button's place
    // isn't checked either.
    auto backend = rt::SdlRenderBackend::headless();
    if (!backend) GTEST_SKIP() << "no headless renderer";
    auto popup = open("premium5");
    ASSERT_TRUE(popup->closeBtn());
    // Both rectangles are taken in the stage's coordinates, which makes them comparable with each
    // other and lets the button's middle serve as a pixel position below.
    rt::Rect close = popup->closeBtn()->asset()->getBounds(&stage);
    rt::Rect panel = tarnwick::core::AnimMovieWrapper::findChild(*popup->asset(), "Panel")->getBounds(&stage);
    EXPECT_TRUE(close.x >= panel.x && close.y >= panel.y && close.right() <= panel.right() &&
                close.bottom() <= panel.bottom())
        << "the close button [" << close.x << ", " << close.y << ", " << close.width << ", " << close.height
        << "] hangs over the panel [" << panel.x << ", " << panel.y << ", " << panel.width << ", "
        << panel.height << "]";
    // The pixels can be read only once the stage has been drawn, and the painter must be released
    // while the backend is still alive.
    stage.render(*backend);
    rt::Bitmap picture = backend->readPixels();
    stage.releasePainter();  // it draws with the backend, which goes at the end of the case
    uint32_t middle = picture.getPixel(static_cast<int>(close.x + close.width / 2),
                                       static_cast<int>(close.y + close.height / 2));
    // Red, green and blue lie in bits 16, 8 and 0: 0xFFF0E0D0 gives 240, 224 and 208, which passes
    // as a light cross. The alpha byte is ignored.
    int r = (middle >> 16) & 0xFF, g = (middle >> 8) & 0xFF, b = middle & 0xFF;
    EXPECT_TRUE(r > 200 && g > 200 && b > 200)
        << "the middle of the close button is not its cross: 0x" << std::hex << middle;
}
