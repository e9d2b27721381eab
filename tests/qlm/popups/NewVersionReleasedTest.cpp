/*
 * Presses the update popup's button twice and checks that each press opens the store address and
 * leaves the popup current. The device runs headless and keeps a list of the addresses opened,
 * which the test compares at the end.
 */
#include "qlm/popups/NewVersionReleased.h"

#include "LoaderContent.h"
#include "runtime/device/Device.h"

using qlm::popups::NewVersionReleased;
using qlm::ui::QLMPopupManager;

namespace {

class NewVersionReleasedTest : public qlmtest::LoaderContent {};

TEST_F(NewVersionReleasedTest, EachPressOpensTheStorePageAndThePopupStays) {
    rt::Device device;
    device.setHeadless(true);
    // An empty log function swallows the device's messages.
    device.setLog([](const std::string&) {});
    auto popup = std::make_shared<NewVersionReleased>(device, "https://store.example/quillmere");
    QLMPopupManager::instance().showPopup(popup);
    seconds(0.5);
    EXPECT_EQ(popup->titleTxt()->text(), l10n("UPDATE_AVAILABLE_TITLE"));
    EXPECT_EQ(popup->messageTxt()->text(), l10n("UPDATE_AVAILABLE_BODY"));
    EXPECT_EQ(popup->okayTxt()->text(), l10n("OK"));
    shoot("new_version_released");
    ASSERT_NE(popup->okayBtn(), nullptr);
    click(*popup->okayBtn());
    seconds(0.5);
    // The second press shows that the button keeps working after the first, so the address is
    // expected twice.
    click(*popup->okayBtn());
    seconds(0.5);
    EXPECT_EQ(device.openedUrls(), (std::vector<std::string>{"https://store.example/quillmere",
                                                             "https://store.example/quillmere"}));
    EXPECT_EQ(QLMPopupManager::instance().currentPopup(), popup);
}

}  // namespace
