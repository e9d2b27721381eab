/*
 * Puts a live stage with popups around the model fixture for each test and takes it down
 * afterwards. SetUp points shared globals (frame ticker, stage, player stats, popup manager) at
 * this fixture's members and fills the neighbour hooks with lambdas that record each request in
 * `opened`, `lists` or `mapRequests`. A test then moves time with run, touches objects with tap
 * and reads those records or the trace. TearDown disposes the recorded popups before it clears the
 * globals.
 */
#include "support/ScreenFixture.h"

#include <algorithm>
#include <pugixml.hpp>
#include <span>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/io/ImageCodec.h"
#include "support/CompiledContent.h"

namespace qlmtest {

using qlm::popups::ScreenNeighbours;
using qlm::ui::GenericSmallPopup;

void ScreenFixture::SetUp() {
    ModelFixture::SetUp();
    if (!compiledContentExists()) {
        // GTEST_SKIP returns from SetUp here, but gtest still calls TearDown; the flag tells it
        // that none of the steps below ran.
        contentMissing = true;
        GTEST_SKIP() << "the sample content is not compiled in this build folder";
    }
    // The model's manual clock is every timer's clock; the frames of the stage step it.
    tarnwick::core::FrameTicker::setCurrent(
        std::shared_ptr<tarnwick::core::FrameTicker>(&ticker, [](tarnwick::core::FrameTicker*) {}));
    tarnwick::ui::StageContext::setStage(&stage);
    tarnwick::ui::AnimText::defaultFont = "PT Serif";
    tarnwick::conf::PellSettings::uiScale = 1;
    for (auto [key, path] :
         {std::pair{"POPUPS", "art/ui/Popups_atf.zip"},
          std::pair{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
          std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"}, std::pair{"HOG_GUI", "art/ui/HogGui_atf.zip"},
          std::pair{"LINKED_LIBRARY", "art/ui/LinkedLibrary_atf.zip"}})
        tarnwick::ui::UiLibraries::setLibrary(key, compiledLibrary(path));
    // Static, so the strings are parsed once per process; a document without a root element means
    // that no parse has succeeded yet.
    static pugi::xml_document strings;
    if (!strings.document_element()) {
        std::string bytes = compiledFile("xml/en-us/strings.xml");
        // load_buffer copies the bytes, so the local string may go when this block ends.
        strings.load_buffer(bytes.data(), bytes.size());
    }
    tarnwick::utils::Localization::instance().loadXML(strings.document_element());
    startLink();
    login(fixturePlayer());
    stats = std::make_unique<qlm::model::UserManagerPlayerStats>();
    // Only a raw pointer is handed over: `stats` stays the owner and must outlive its use as the
    // current stats.
    qlm::ui::PlayerStats::setCurrent(stats.get());
    layer = std::make_shared<rt::Sprite>();
    stage.addChild(layer);
    qlm::ui::QLMPopupManager::instance().init(layer);

    auto& hooks = ScreenNeighbours::instance().hooks;
    hooks.showRealmsMap = [this] { ++mapRequests; };
    hooks.showPurchaseList = [this](qlm::popups::PurchaseList list, std::shared_ptr<qlm::ui::QLMPopup> from) {
        // The flag stays set while `lists` holds the popup; TearDown clears it before disposing.
        // `from` may be null, and the entry is recorded all the same.
        if (from) from->dontDispose = true;
        lists.push_back({list, std::move(from)});
    };
    hooks.cantAfford = [this](const std::string& item, bool premium, int shortBy, int picture) {
        auto popup =
            std::make_shared<GenericSmallPopup>("cantAfford", item, "CANT_AFFORD_POPUP_GET_CURRENCY");
        opened.push_back({"cantAfford", item, premium, shortBy, picture, popup, nullptr});
        return popup;
    };
    hooks.sceneSaleConfirm = [this](const qlm::data::Scene& scene) {
        auto popup = std::make_shared<GenericSmallPopup>("sceneSale", scene.display, "BTN_BUY");
        // A scene sale is recorded as premium, with shortBy 0 and picture -1, the values Opened
        // has by default.
        opened.push_back({"sceneSale", scene.internalID, true, 0, -1, popup, nullptr});
        return popup;
    };
    hooks.powerupSaleConfirm = [this](const qlm::data::Item& pack) {
        auto popup = std::make_shared<GenericSmallPopup>("powerupSale", pack.display, "BTN_BUY");
        opened.push_back({"powerupSale", pack.internalId, pack.premium, 0, -1, popup, nullptr});
        return popup;
    };
    hooks.outOfInk = [this](qlm::popups::InkListHost& host) {
        auto popup = std::make_shared<GenericSmallPopup>("outOfInk", "GET_MORE_MESSAGE", "GET_MORE");
        // The host is kept by address only, so a test may use it just as long as the host itself
        // lives.
        opened.push_back({"outOfInk", "", false, 0, -1, popup, &host});
        return popup;
    };
    hooks.freeRefill = [this] {
        auto popup = std::make_shared<GenericSmallPopup>("freeRefill", "FREE_REFILL_MESSAGE", "THANKS");
        opened.push_back({"freeRefill", "", false, 0, -1, popup, nullptr});
        return std::static_pointer_cast<qlm::ui::QLMPopup>(popup);
    };
    hooks.platformSwitchReminder = [this] {
        auto popup =
            std::make_shared<GenericSmallPopup>("reminder", "PLATFORM_SWITCH_MESSAGE", "SOUNDS_GOOD");
        opened.push_back({"reminder", "", false, 0, -1, popup, nullptr});
        return std::static_pointer_cast<qlm::ui::QLMPopup>(popup);
    };
}

void ScreenFixture::TearDown() {
    if (!contentMissing) {
        qlm::ui::QLMPopupManager::instance().dispose();
        for (auto& o : opened)
            if (o.popup) o.popup->dispose();
        for (auto& l : lists)
            if (l.from) {
                // Undoes the mark set by the showPurchaseList hook, so that dispose runs with the
                // flag off.
                l.from->dontDispose = false;
                l.from->dispose();
            }
        opened.clear();
        lists.clear();
        stage.removeChildren(0, -1, true);
        qlm::ui::PlayerStats::setCurrent(nullptr);
        // Freed only after the current-stats pointer was set to null, so that pointer never refers
        // to a deleted object.
        stats.reset();
        tarnwick::ui::StageContext::juggler().purge();
        tarnwick::ui::StageContext::setStage(nullptr);
        // The shared pointer given in SetUp has an empty deleter because `ticker` is not
        // heap-allocated on its own; dropping it here deletes nothing.
        tarnwick::core::FrameTicker::setCurrent(nullptr);
    }
    ModelFixture::TearDown();
}

void ScreenFixture::run(double totalMs, double frameMs) {
    // Whole frames only: run(25) makes three frames of 10 ms, 30 ms in all. The 1e-9 absorbs
    // rounding: ten steps of 0.1 add up to just under 1 and would otherwise bring an eleventh
    // frame. frameMs must be above zero or the loop does not end.
    for (double t = 0; t < totalMs - 1e-9; t += frameMs) {
        // The clock moves first, so the stage's frame already sees the new time; the ticker takes
        // milliseconds, the stage seconds.
        ticker.advance(frameMs);
        stage.advanceFrame(frameMs / 1000.0, nullptr);
    }
}

rt::Point ScreenFixture::centreOf(const rt::DisplayObject& object) const {
    rt::Rect r = object.getBounds(&stage);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void ScreenFixture::tap(const rt::DisplayObject& object) {
    touch.tap(centreOf(object));
}

std::shared_ptr<rt::TextureAtlas> ScreenFixture::thumbnailAtlas() const {
    std::string png = compiledFile("art/hog/Thumbnails.png");
    std::string xml = compiledFile("art/hog/Thumbnails.xml");
    auto bitmap = rt::ImageCodec::decode(std::span(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    return std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(std::move(bitmap)), xml);
}

bool ScreenFixture::soundPlayed(const std::string& key) const {
    return soundCount(key) > 0;
}

// Counts the trace lines equal to this whole warning, so a key that merely begins with `key` does
// not match.
int ScreenFixture::soundCount(const std::string& key) const {
    std::string line = "[SoundManager : Warning] Sound not loaded: " + key;
    return static_cast<int>(std::count(traced().begin(), traced().end(), line));
}

ScreenFixture::Opened* ScreenFixture::lastOpened(const std::string& kind) {
    // Searches from the newest entry back. The result points into `opened`, so the next recorded
    // popup may invalidate it.
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

}  // namespace qlmtest
