/*
 * Checks the two celebration popups, for an unlocked scene and for a completed chapter: their
 * texts, what their buttons choose, and how they treat a picture that loads slowly. The fixture
 * replaces the static picture source with one that holds its requests until the test delivers
 * them, so a picture can arrive late or its popup can close first. A hook on the neighbouring
 * screens records the chapters that were shared.
 */
#include "qlm/popups/SceneUnlockedPopup.h"

#include <gtest/gtest.h>

#include "qlm/data/SceneLibrary.h"
#include "qlm/popups/ChapterCompletePopup.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/Image.h"
#include "support/ScreenFixture.h"

using qlm::popups::CelebrationPopup;
using qlm::popups::ChapterCompletePopup;
using qlm::popups::SceneUnlockedPopup;
using qlm::ui::QLMPopupManager;

namespace {

// Pictures that arrive when the test delivers them.
class HeldPictures : public qlm::ui::PictureSource {
public:
    // Handles count up from 1 and are not reused, so a cancel cannot hit a later request.
    int start(const std::string& url, Done done) override {
        urls.push_back(url);
        pending[++_next] = std::move(done);
        return _next;
    }
    void cancel(int handle) override {
        pending.erase(handle);
        ++cancelled;
    }
    void deliverAll() {
        // The callbacks are moved out first, because one of them could start or cancel a picture
        // and so change the map while it is being walked. The clear() makes the moved-from map
        // certainly empty.
        auto all = std::move(pending);
        pending.clear();
        for (auto& [h, done] : all) done(rt::Bitmap(8, 8, 0xFF00FF00));
    }
    std::vector<std::string> urls;
    std::map<int, Done> pending;
    int cancelled = 0;

private:
    int _next = 0;
};

class SceneUnlockedPopupTest : public qlmtest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (contentMissing) return;
        CelebrationPopup::setPictureSource(&pictures);
        qlm::popups::ScreenNeighbours::instance().hooks.shareChapterComplete = [this](int c) {
            shared.push_back(c);
        };
    }
    void TearDown() override {
        // The source is a member of this fixture, so the static pointer must be dropped before the
        // fixture is destroyed.
        CelebrationPopup::setPictureSource(nullptr);
        ScreenFixture::TearDown();
    }
    template <class P>
    std::shared_ptr<P> show(std::shared_ptr<P> p) {
        QLMPopupManager::instance().showPopup(p);
        run(500);
        return p;
    }
    const qlm::data::Scene& scene() {
        return *qlm::data::SceneLibrary::instance().getSceneById("scnwolfden");
    }

    HeldPictures pictures;
    std::vector<int> shared;
};

}  // namespace

TEST_F(SceneUnlockedPopupTest, SceneUnlockedChoices) {
    struct Case {
        const char* button;
        const char* choice;
    };
    // Both ways of dismissing the popup count as CLOSE; the fables button, the third one in the
    // layout, is the one that answers OK.
    for (const Case& c : {Case{"close", "CLOSE"}, Case{"continue", "CLOSE"}, Case{"fables", "OK"}}) {
        SCOPED_TRACE(c.button);
        auto popup = show(std::make_shared<SceneUnlockedPopup>(scene()));
        EXPECT_EQ(popup->sceneNameText()->text(), scene().display);
        EXPECT_EQ(popup->titleText()->text(), "Fable Unlocked!");
        EXPECT_EQ(popup->getButton("continueBtn"), popup->continueBtn());
        auto* button = std::string(c.button) == "close"      ? popup->closeBtn()
                       : std::string(c.button) == "continue" ? popup->continueBtn()
                                                             : popup->thirdBtn();
        tap(*button->asset());
        EXPECT_EQ(popup->choice(), std::optional<std::string>(c.choice));
        EXPECT_TRUE(popup->closed());
        // Lets the closed popup leave the screen before the next round shows its own.
        run(1000);
    }
}

TEST_F(SceneUnlockedPopupTest, ChapterCompleteSharesWithoutClosing) {
    auto popup = show(std::make_shared<ChapterCompletePopup>(3));
    EXPECT_EQ(popup->titleText()->text(), "Chapter 3 Complete!");
    EXPECT_EQ(popup->subTitleText()->text(), "You finished Into the Deep Woods.");
    EXPECT_EQ(popup->picturePath(), "art/chapters/Ch3.png");
    EXPECT_FALSE(popup->child("SceneName")->visible());
    EXPECT_FALSE(popup->child("FablesIcon")->visible());
    // On this popup the third button shares the chapter through the hook, so the popup stays open
    // and has no choice until continue is tapped.
    tap(*popup->thirdBtn()->asset());
    EXPECT_EQ(shared, std::vector<int>{3});
    EXPECT_FALSE(popup->closed());
    EXPECT_FALSE(popup->choice().has_value());
    tap(*popup->continueBtn()->asset());
    EXPECT_EQ(popup->choice(), std::optional<std::string>("CLOSE"));
}

TEST_F(SceneUnlockedPopupTest, ThePictureMayArriveLateOrAfterTheClose) {
    auto popup = show(std::make_shared<SceneUnlockedPopup>(scene()));
    ASSERT_EQ(pictures.urls.size(), 1u);
    EXPECT_NE(pictures.urls[0].find("Ch3"), std::string::npos);
    auto image = std::dynamic_pointer_cast<rt::Image>(popup->child("chapterImage"));
    // The texture shown while the picture is still on its way, kept to prove that the delivery
    // replaces it.
    auto before = image->texture();
    EXPECT_FALSE(popup->pictureArrived());
    pictures.deliverAll();
    EXPECT_TRUE(popup->pictureArrived());
    EXPECT_NE(image->texture(), before);
    // No time has run since the delivery, so the picture has to be fully opaque at once.
    EXPECT_FLOAT_EQ(image->alpha(), 1);
    tap(*popup->closeBtn()->asset());
    run(1000);
    // A second popup closed before its picture came drops the download.
    auto second = show(std::make_shared<SceneUnlockedPopup>(scene()));
    tap(*second->closeBtn()->asset());
    run(1000);
    // Two popups have closed but the count is 1: the first already had its picture and had nothing
    // left to cancel.
    EXPECT_EQ(pictures.cancelled, 1);
    EXPECT_TRUE(pictures.pending.empty());
}
