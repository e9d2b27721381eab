// The four explanation popups on the compiled generic popup library: their texts, both closing
// buttons, the enchantment animation once per showing and the tutorial's request.

#include "qlm/popups/ExplanationPopups.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "qlm/popups/GenericPopupScreens.h"
#include "runtime/anim/Movie.h"
#include "runtime/render/SdlRenderBackend.h"
#include "support/Screenshots.h"

namespace {

using namespace qlm::popups;
using qlm::ui::QLMPopupManager;

// Each test here builds real popups, and some drive them through the shared QLMPopupManager
// instance. That manager outlives a single popup, so a test that shows one either closes it or
// leaves it as the current popup at its end.
class ExplanationPopupsTest : public qlmtest::GenericPopupScreens {
protected:
    // Looks the text up through the same Localization instance on each call, so the expectations
    // compare against the loaded strings and don't break when the wording is edited.
    std::string l10n(const char* key) { return tarnwick::utils::Localization::instance().getString(key); }
};

TEST_F(ExplanationPopupsTest, EachShowsItsTitleParagraphsAndButtonLabel) {
    // One row per popup class. The symbol, title key and paragraph keys vary by row; the button
    // label and the priority are checked outside the table because they're the same for all four.
    struct Case {
        const char* name;
        // A factory rather than a ready popup, so each one is built inside the loop, under its own
        // SCOPED_TRACE, and no two rows exist at once.
        std::function<std::shared_ptr<ExplanationPopup>()> make;
        std::string_view symbol;
        const char* title;
        // Pairs a child's name in the artwork with its string key. The currencies row needs two,
        // one for gold and one for roses, which is why this is a list.
        std::vector<std::pair<const char*, const char*>> paragraphs;
    };
    const Case cases[] = {
        {"enchantment",
         [] { return std::make_shared<EnchantmentExplanationPopup>(); },
         EnchantmentExplanationPopup::SYMBOL,
         "ENCHANTMENT_EXPLINATION_TITLE",
         {{"messageText", "ENCHANTMENT_EXPLINATION_BODY"}}},
        {"currencies",
         [] { return std::make_shared<CurrencyExplanationPopup>(); },
         CurrencyExplanationPopup::SYMBOL,
         "CURRENCY_EXPLINATION_TITLE",
         {{"messageText_gold", "CURRENCY_EXPLINATION_GOLD"},
          {"messageText_roses", "CURRENCY_EXPLINATION_ROSE"}}},
        {"experience",
         [] { return std::make_shared<XpExplanationPopup>(); },
         XpExplanationPopup::SYMBOL,
         "XP_EXPLINATION_TITLE",
         {{"messageText", "XP_EXPLINATION_BODY"}, {"subtitleText", "XP_EXPLINATION_SUBTITLE"}}},
        {"ink",
         [] { return std::make_shared<InkExplanationPopup>(); },
         InkExplanationPopup::SYMBOL,
         "INK_EXPLINATION_TITLE",
         {{"messageText", "INK_EXPLINATION_BODY"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = c.make();
        // The cast gives null when the asset isn't a Movie, and the ASSERT below then ends the
        // whole test, so the remaining rows don't run.
        auto* movie = dynamic_cast<rt::anim::Movie*>(popup->asset().get());
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->symbol(), c.symbol);
        ASSERT_TRUE(popup->titleTxt());
        EXPECT_EQ(popup->titleTxt()->text(), l10n(c.title));
        for (auto [child, key] : c.paragraphs) {
            ASSERT_NE(popup->message(child), nullptr) << child;
            EXPECT_EQ(popup->message(child)->text(), l10n(key));
            // Guards the comparison above: if a lookup merely echoed the key, both sides there
            // would agree and prove nothing.
            EXPECT_NE(l10n(key), key) << "the sample strings hold the key";
        }
        ASSERT_TRUE(popup->buttonTxt());
        // All four popups share the enchantment popup's button key, so changing that string
        // changes every one of these buttons.
        EXPECT_EQ(popup->buttonTxt()->text(), l10n("ENCHANTMENT_EXPLINATION_BUTTON"));
        EXPECT_EQ(popup->priority(), 1);
        // These popups are never handed to the manager, so the loop disposes of each one itself.
        popup->dispose();
    }
}

TEST_F(ExplanationPopupsTest, EitherButtonClosesThePopup) {
    // A fresh popup per pass, since the first press has already closed the previous one.
    for (bool useClose : {true, false}) {
        SCOPED_TRACE(useClose ? "close button" : "continue button");
        auto popup = std::make_shared<InkExplanationPopup>();
        QLMPopupManager::instance().showPopup(popup);
        ASSERT_EQ(QLMPopupManager::instance().currentPopup(), popup);
        click(useClose ? *popup->closeBtn() : *popup->continueBtn());
        // The closed flag must be set as soon as the press is handled, while the manager is given
        // a second before it's asked to have let go of the popup.
        EXPECT_TRUE(popup->closed());
        seconds(1);
        EXPECT_NE(QLMPopupManager::instance().currentPopup(), popup);
    }
}

TEST_F(ExplanationPopupsTest, TheEnchantmentAnimationPlaysOncePerShowing) {
    // The second pass builds a new popup, which shows that playing the animation once doesn't use
    // it up for later showings.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        auto popup = std::make_shared<EnchantmentExplanationPopup>();
        EXPECT_FALSE(popup->child("Flare_lg")->touchable());
        EXPECT_FALSE(popup->child("Flare_sm")->touchable());
        auto* anim = popup->animation();
        ASSERT_NE(anim, nullptr);
        EXPECT_FALSE(anim->isPlaying()) << "not before it shows";
        QLMPopupManager::instance().showPopup(popup);
        EXPECT_TRUE(anim->isPlaying());
        seconds(2);
        EXPECT_FALSE(anim->isPlaying());
        // Frames count from 0, so a movie of 40 frames must rest on frame 39. Two seconds has to
        // cover its full length, so a longer animation would need a longer wait here.
        EXPECT_EQ(anim->currentFrame(), anim->numFrames() - 1) << "once, to its end";
        // Waiting again tells a finished animation from a looping one, whose frame would have
        // moved on.
        seconds(2);
        EXPECT_EQ(anim->currentFrame(), anim->numFrames() - 1);
        // Closes this showing and lets it finish before the next pass shows another popup through
        // the same manager.
        popup->close();
        seconds(1);
    }
}

TEST_F(ExplanationPopupsTest, ATutorialEventAsksForTheEnchantmentExplanation) {
    pugi::xml_document doc;
    // Two sibling events without a common root, which pugixml accepts: first_child() is the one
    // asking for the explanation, and its next sibling asks for something else.
    doc.load_string("<Event><showEnchantmentExplanation/></Event><Event><showArrow/></Event>");
    // The unrelated event goes first, while nothing is up. After the other event, a popup would
    // already be current and the null check below couldn't tell the two apart.
    EXPECT_FALSE(EnchantmentExplanationPopup::showForTutorialEvent(doc.first_child().next_sibling()));
    EXPECT_FALSE(QLMPopupManager::instance().currentPopup());
    EXPECT_TRUE(EnchantmentExplanationPopup::showForTutorialEvent(doc.first_child()));
    // The cast gives null for another popup type as well as for none, so this checks both that
    // something shows and that it's the right class.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<EnchantmentExplanationPopup>(QLMPopupManager::instance().currentPopup()));
}

TEST_F(ExplanationPopupsTest, ScreenshotShowsTheTitleMessageAndButtonDrawnOnTheStage) {
    // The library has to be registered before the popup is constructed, so that the popup can draw
    // on it.
    tarnwick::ui::UiLibraries::setLibrary("LINKED_LIBRARY",
                                          qlmtest::compiledLibrary("art/ui/LinkedLibrary_atf.zip"));
    auto popup = std::make_shared<EnchantmentExplanationPopup>();
    QLMPopupManager::instance().showPopup(popup);
    auto backend = rt::SdlRenderBackend::headless();
    qlmtest::writeScreenshot(stage, *backend, "enchantment-explanation", 60);
    // Reads back the pixels writeScreenshot has just drawn, so it must follow that call and use
    // the same backend.
    rt::Bitmap picture = backend->readPixels();
    ASSERT_TRUE(popup->titleTxt() && popup->message("messageText") && popup->continueBtn());
    const std::pair<const char*, const rt::DisplayObject*> parts[] = {
        {"title", popup->titleTxt().get()},
        {"message", popup->message("messageText")},
        {"button", popup->continueBtn()->asset().get()},
    };
    for (auto [what, part] : parts) {
        SCOPED_TRACE(what);
        // Bounds are taken in the stage's coordinates, so they can be compared with the stage size
        // and used to pick the region of the picture.
        rt::Rect b = part->getBounds(&stage);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.right() <= stage.stageWidth() &&
                    b.bottom() <= stage.stageHeight())
            << "on the stage";
        // Counts the distinct colours inside the part's box: 9 pass and 8 fail. A part that's
        // placed correctly but left blank is caught here, not by the bounds check.
        EXPECT_GT(qlmtest::coloursIn(picture, b), 8) << "drawn, not a flat area";
    }
    // The backend is local to this test, so the stage must let go of its painter while the backend
    // still exists.
    stage.releasePainter();
}

}  // namespace
