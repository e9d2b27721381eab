/*
 * Builds small popups from a title, message, price, currency and flair, and checks which parts of
 * the art they show, where the price stands and what a closing reports. The first two tests read a
 * popup that they never hand to the manager. The last one shows it through QLMPopupManager, taps a
 * button or closes all popups, and reads the choice inside the manager's close event.
 */
#include "qlm/ui/GenericSmallPopup.h"

#include <gtest/gtest.h>

#include "qlm/popups/PopupFixture.h"

using qlm::ui::GenericSmallPopup;
using qlm::ui::QLMPopupManager;
using tarnwick::ui::AnimPopupEvent;

namespace {

class GenericSmallPopupTest : public qlmtest::PopupFixture {
protected:
    // A missing child throws instead of counting as hidden; otherwise a misspelt part name would
    // satisfy the checks that expect false.
    bool shown(const GenericSmallPopup& p, const char* name) const {
        auto child = p.child(name);
        if (!child) throw std::logic_error(std::string("fixture lacks ") + name);
        return child->visible();
    }
};

}  // namespace

TEST_F(GenericSmallPopupTest, VariantsShowTheirParts) {
    struct Case {
        const char* name;
        std::optional<std::string> title, message, price;
        std::string currency;
        int flair;
        bool titleShown, messageShown, priceRow, gold, rose, buy, cont, flairShown;
    };
    // A null or "0" price hides the whole price row. A gold price keeps ContinueBtn, whereas a
    // price in Roses shows BuyBtn in its place. A flair of -1 hides the flair graphics, and an
    // empty message is hidden just as a null one is.
    const Case cases[] = {
        {"title alone", "Oops", std::nullopt, std::nullopt, "Gold", -1, true, false, false, false, false,
         false, true, false},
        {"price 0 is no price", "T", "M", "0", "Gold", -1, true, true, false, false, false, false, true,
         false},
        {"gold price", "T", "M", "1,250", "Gold", 1, true, true, true, true, false, false, true, true},
        {"rose price turns continue into buy", "T", "M", "15", "Roses", 2, true, true, true, false, true,
         true, false, true},
        {"empty title and message", "", "", "", "Gold", -1, false, false, false, false, false, false, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GenericSmallPopup p(c.title, c.message, "CONTINUE", c.price, c.currency, c.flair);
        EXPECT_EQ(p.titleTxt() != nullptr, c.titleShown);
        EXPECT_EQ(p.messageTxt() != nullptr, c.messageShown);
        if (!c.titleShown) {
            EXPECT_FALSE(shown(p, "titleText"));
        }
        if (!c.messageShown) {
            EXPECT_FALSE(shown(p, "messageText"));
        }
        EXPECT_EQ(shown(p, "CurrencyFrame"), c.priceRow);
        EXPECT_EQ(shown(p, "GoldIcon"), c.gold);
        EXPECT_EQ(shown(p, "roseIcon"), c.rose);
        EXPECT_EQ(shown(p, "BuyBtn"), c.buy);
        EXPECT_EQ(shown(p, "ContinueBtn"), c.cont);
        EXPECT_EQ(shown(p, "FlairGraphics"), c.flairShown);
        ASSERT_NE(p.continueBtn(), nullptr);
        // continueBtn returns whichever of the two buttons is on show, so a caller need not know
        // that a rose price swapped them. The label was passed as CONTINUE but reads Continue.
        EXPECT_EQ(p.continueBtn()->asset()->name(), c.buy ? "BuyBtn" : "ContinueBtn");
        EXPECT_EQ(p.continueBtn()->btnText()->text(), "Continue");
        if (c.flair >= 0) {
            auto* flair = dynamic_cast<rt::anim::Movie*>(p.child("FlairGraphics").get());
            EXPECT_EQ(flair->currentFrame(), c.flair);
        }
        EXPECT_FLOAT_EQ(p.scaleX(), 1) << "shown at the device UI scale";
        p.dispose();
    }
}

TEST_F(GenericSmallPopupTest, PriceAndIconAreCentredAsOneGroupOnTheFrame) {
    GenericSmallPopup p("T", "M", "OK", "1,250", "Gold");
    auto* price = p.priceTxt();
    auto icon = p.child("GoldIcon");
    float pw = price->boxWidth();
    // Text and icon form one group of width pw + 40 centred on 0, and x is the middle of the text.
    // With pw 100 the group runs from -70 to 70: the text is centred at -20 and the icon at 50,
    // which leaves it 20 on either side.
    EXPECT_FLOAT_EQ(price->x(), 0 - (pw + 40) / 2 + pw / 2);
    EXPECT_FLOAT_EQ(icon->x(), price->x() + pw / 2 + 20);
    EXPECT_FLOAT_EQ(price->y(), 60);
    EXPECT_EQ(p.continueBtn()->btnText()->text(), "OK");
    auto fade = p.child("backgroundFadeLayer");
    EXPECT_FLOAT_EQ(fade->alpha(), 0.44f);
    EXPECT_FLOAT_EQ(fade->width(), 1600);
}

TEST_F(GenericSmallPopupTest, ChoiceNamesTheButtonThatClosedIt) {
    struct Case {
        const char* name;
        std::string currency;
        const char* button;  // "continue", "close" or "" (closed by the manager)
        std::optional<std::string> choice;
    };
    // Buying goes through continueBtn too, and its choice is the label given to the constructor,
    // not a word of its own. A closing by the manager leaves the choice unset.
    const Case cases[] = {
        {"continue", "Gold", "continue", "OK"},
        {"buy", "Roses", "continue", "OK"},
        {"close", "Gold", "close", "CLOSE"},
        {"close all", "Gold", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_shared<GenericSmallPopup>("T", "M", "OK", "20", c.currency);
        std::optional<std::string> seen;
        bool heard = false;
        auto sub =
            QLMPopupManager::instance().addEventListener(AnimPopupEvent::POPUP_CLOSE, [&](rt::Event& e) {
                heard = true;
                // The choice has to be set before the event goes out, since listeners read it
                // here.
                seen = static_cast<GenericSmallPopup*>(AnimPopupEvent::popupOf(e))->choice();
            });
        QLMPopupManager::instance().showPopup(p);
        seconds(0.4);
        std::string which = c.button;
        if (which.empty()) {
            QLMPopupManager::instance().closeAllPopups();
        } else {
            auto* button = which == "close" ? p->closeBtn() : p->continueBtn();
            rt::Rect b = button->asset()->getBounds(nullptr);
            touch.tap({b.x + b.width / 2, b.y + b.height / 2});
        }
        // The event is expected before any more time passes, the manager's empty currentPopup only
        // 0.4 seconds later.
        EXPECT_TRUE(heard);
        EXPECT_EQ(seen, c.choice);
        seconds(0.4);
        EXPECT_EQ(QLMPopupManager::instance().currentPopup(), nullptr);
    }
}
