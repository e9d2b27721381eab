// Pictures of the friends screen's three tabs and of the visit reward popup on the compiled art,
// with the shipped strings, drawn by the headless renderer into build/screenshots/.
#include <filesystem>

#include "com/tarnwick/ui/AnimText.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/popups/SocialScreensFixture.h"
#include "qlm/popups/VisitRewardPopup.h"
#include "support/Screenshots.h"

namespace fs = std::filesystem;

namespace {

// Every picture is checked only for a file size above 1000 bytes. That shows something was
// written, while how it looks is left to a person opening the file.
class SocialScreenshot : public qlmtest::SocialScreensFixture {
protected:
    void SetUp() override {
        SocialScreensFixture::SetUp();
        // A skip raised in the base SetUp() ends only that function, so this one has to leave by
        // itself before it touches content that may be absent.
        if (IsSkipped()) return;
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        pugi::xml_document strings;
        strings.load_file((fs::path(QLM_SOURCE_DIR) / "content/xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings);
        backend = rt::SdlRenderBackend::headless();
        befriend({buddy(4200, "Tam", 900), buddy(4201, "Ada", 40), buddy(4202, "Bo", 5200)});
        // The senders are the three friends made above, so each message can be matched to a known
        // name. RSTAF is the one message without an item.
        holdMessages({record(1, "SGIFT", 4200, item("swapperHint", "swapperHint")), record(2, "RSTAF", 4201),
                      record(3, "RDEED", 4202, item("Deed", "Deed")),
                      record(4, "RGFTR", 4200, item("Deed", "Deed"))});
    }
    // The popups get half a second to finish closing before their parent is emptied. The inherited
    // stage outlives the backend member, so its painter is let go here, while the backend still
    // exists.
    void TearDown() override {
        qlm::ui::QLMPopupManager::instance().closeAllPopups();
        seconds(0.5);
        stage.removeChildren(0, -1, true);
        stage.releasePainter();
        SocialScreensFixture::TearDown();
    }
    fs::path shoot(const std::string& name) { return qlmtest::writeScreenshot(stage, *backend, name, 30); }

    std::unique_ptr<rt::SdlRenderBackend> backend;
};

}  // namespace

TEST_F(SocialScreenshot, TheFriendsScreensThreeTabs) {
    auto screen = std::make_shared<qlm::popups::FriendsPopup>();
    show(screen);
    EXPECT_GT(fs::file_size(shoot("social_friends_tab")), 1000u);
    click(screen->menu()->messagesButton());
    EXPECT_GT(fs::file_size(shoot("social_messages_tab")), 1000u);
    qlm::persist::GiftItem swap, ink;
    swap.id = 1;
    swap.item = rt::fromValue<qlm::persist::RemoteItem>(item("swapperHint", "swapperHint"));
    ink.id = 2;
    ink.item = rt::fromValue<qlm::persist::RemoteItem>(item("Energy20", "Energy20"));
    // The reply holds two gifts, and settle() lets it arrive before the gifts tab is clicked and
    // drawn.
    remote.answer("getAllGiftItems", qlmtest::FakeRemoteEndpoint::envelope(
                                         "NONE", rt::Value::array({rt::toValue(swap), rt::toValue(ink)})));
    settle();
    click(screen->menu()->giftsButton());
    EXPECT_GT(fs::file_size(shoot("social_gifts_tab")), 1000u);
}

TEST_F(SocialScreenshot, TheVisitRewardPopup) {
    qlm::ui::QLMPopupManager::instance().showPopup(
        std::make_shared<qlm::popups::VisitRewardPopup>(true, true, buddy(4200, "Tam")));
    EXPECT_GT(fs::file_size(shoot("social_visit_reward")), 1000u);
}
