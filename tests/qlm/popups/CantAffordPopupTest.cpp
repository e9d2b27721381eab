#include "qlm/popups/CantAffordPopup.h"

#include "qlm/popups/PopupFixture.h"
#include "qlm/popups/SaleConfirmPopup.h"

using qlm::data::Item;
using qlm::popups::CantAffordPopup;
using qlm::popups::SaleConfirmPopup;
using qlm::ui::GenericSmallPopup;
using qlm::ui::QLMPopupManager;
using tarnwick::ui::AnimPopupEvent;

namespace {

class CantAffordPopupTest : public qlmtest::PopupFixture {
protected:
    static Item item(std::string id, int cost, bool premium) {
        Item i;
        i.internalId = std::move(id);
        i.display = "Lantern";
        i.cost = cost;
        i.premium = premium;
        return i;
    }
};

}  // namespace

TEST_F(CantAffordPopupTest, WordingByCurrencyAndExactLandName) {
    struct Case {
        const char* name;
        std::string itemName;
        bool premium;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"roses short", "Lantern", true, "TITLE:Roses", "MAIN:Roses:Lantern"},
        {"gold short", "Lantern", false, "TITLE:Gold", "MAIN:Gold:Lantern"},
        {"land expansion", "land expansion", true, "TITLE:Roses", "LAND:Roses:land expansion"},
        {"capital letter is not the land", "Land expansion", true, "TITLE:Roses",
         "MAIN:Roses:Land expansion"},
        {"extra space is not the land", "land  expansion", true, "TITLE:Roses", "MAIN:Roses:land  expansion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CantAffordPopup p(c.itemName, c.premium, 37);
        EXPECT_EQ(p.titleTxt()->text(), c.title);
        EXPECT_EQ(p.messageTxt()->text(), c.message);
        EXPECT_EQ(p.continueBtn()->btnText()->text(), "Get more");
        EXPECT_EQ(p.priceTxt(), nullptr) << "neither the amount nor a price";
        EXPECT_FALSE(p.child("CurrencyFrame")->visible());
        EXPECT_EQ(p.continueBtn()->asset()->name(), "ContinueBtn");
        p.dispose();
    }
}

TEST_F(CantAffordPopupTest, FlairFrameOfEachOpener) {
    for (int frame : {-1, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(frame);
        CantAffordPopup p("Lantern", true, 5, frame);
        auto* flair = dynamic_cast<rt::anim::Movie*>(p.child("FlairGraphics").get());
        ASSERT_NE(flair, nullptr);
        EXPECT_EQ(flair->visible(), frame >= 0);
        if (frame >= 0) {
            EXPECT_EQ(flair->currentFrame(), frame);
        }
        p.dispose();
    }
}

// The opener reads the answer (and the can't-afford values) in its close handler; after a close
// of all popups there is no answer.
TEST_F(CantAffordPopupTest, ChoiceAndValuesAfterEachWayOfClosing) {
    struct Case {
        const char* name;
        const char* button;  // "ok", "close" or "" (closed by the manager)
        std::optional<std::string> choice;
    };
    const Case cases[] = {
        {"get more", "ok", "OK"}, {"close", "close", "CLOSE"}, {"close all", "", std::nullopt}};
    for (bool confirm : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(confirm ? "sale confirm: " : "can't afford: ") + c.name);
            std::shared_ptr<GenericSmallPopup> p;
            if (confirm)
                p = std::make_shared<SaleConfirmPopup>(item("Lantern", 20, true));
            else
                p = std::make_shared<CantAffordPopup>("Lantern", true, 37, 3);
            std::optional<std::string> seen;
            int heard = 0;
            auto sub =
                QLMPopupManager::instance().addEventListener(AnimPopupEvent::POPUP_CLOSE, [&](rt::Event& e) {
                    ++heard;
                    seen = static_cast<GenericSmallPopup*>(AnimPopupEvent::popupOf(e))->choice();
                });
            QLMPopupManager::instance().showPopup(p);
            seconds(0.4);
            std::string which = c.button;
            if (which.empty()) {
                QLMPopupManager::instance().closeAllPopups();
            } else {
                tap(*(which == "close" ? p->closeBtn() : p->continueBtn())->asset());
                tap(*p->closeBtn()->asset());  // a second press after the answer changes nothing
            }
            EXPECT_EQ(heard, 1);
            EXPECT_EQ(seen, c.choice);
            EXPECT_EQ(p->choice(), c.choice);
            seconds(0.4);
            if (!confirm) {
                auto* ca = static_cast<CantAffordPopup*>(p.get());
                EXPECT_EQ(ca->itemName(), "Lantern");
                EXPECT_TRUE(ca->premium());
                EXPECT_EQ(ca->moneyNeeded(), 37);
            }
        }
    }
}
