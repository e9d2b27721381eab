/*
 * Checks how user icons share downloaded pictures and count their use per user id. A fake source
 * stands in for the network: it keeps the callbacks until a test calls finish(), so a test decides
 * whether an icon is disposed before or after its picture arrives. The counts and pictures are
 * reached through static functions and shared between icons, which is why the tests look at
 * useCount as well as at the images.
 */
#include "qlm/ui/StageFacebookUserIcon.h"

#include <gtest/gtest.h>

#include <map>

#include "runtime/display/Texture.h"
#include "support/FreshState.h"

using qlm::ui::StageFacebookUserIcon;

namespace {

// Handles start at 1 and go up with each download. The urls list is never shortened, so its size
// tells how many downloads were started, cancelled ones included.
class FakePictures : public qlm::ui::PictureSource {
public:
    int start(const std::string& url, Done done) override {
        urls.push_back(url);
        pending[++last] = std::move(done);
        return last;
    }
    void cancel(int handle) override { pending.erase(handle); }
    void finish(bool ok = true) {
        // The callbacks are moved out first, so one that starts or cancels a download changes
        // pending and not the map being walked. A moved-from map has no guaranteed content, hence
        // the clear().
        auto calls = std::move(pending);
        pending.clear();
        for (auto& [h, done] : calls)
            done(ok ? std::optional<rt::Bitmap>(rt::Bitmap(8, 8, 0xFF00FF00u)) : std::nullopt);
    }
    std::vector<std::string> urls;
    std::map<int, Done> pending;
    int last = 0;
};

class StageFacebookUserIconTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        StageFacebookUserIcon::setPictureSource(&pictures);
    }
    // The images share one placeholder texture, so comparing with it tells whether an icon has
    // replaced its picture.
    std::shared_ptr<rt::Image> image() { return std::make_shared<rt::Image>(placeholder); }
    FakePictures pictures;
    std::shared_ptr<rt::Texture> placeholder = rt::Texture::fromBitmap(rt::Bitmap(4, 4, 0xFF000000u));
};

}  // namespace

TEST_F(StageFacebookUserIconTest, PicturesAreSharedAndReleasedByUseCount) {
    auto first = std::make_unique<StageFacebookUserIcon>(image(), "42", "http://pics/42.jpg");
    // The picture has to arrive before the second icon is made, which then finds it ready and
    // starts no download.
    pictures.finish();
    auto second = std::make_unique<StageFacebookUserIcon>(image(), "42", "http://pics/42.jpg");
    EXPECT_EQ(pictures.urls.size(), 1u) << "downloaded once";
    EXPECT_EQ(StageFacebookUserIcon::useCount("42"), 2);
    EXPECT_EQ(first->displayImage()->texture(), second->displayImage()->texture());
    first->dispose();
    EXPECT_EQ(StageFacebookUserIcon::useCount("42"), 1);
    EXPECT_NE(second->displayImage()->texture(), placeholder) << "the other list keeps the picture";
    second->dispose();
    // At 0 the picture is no longer in use but is still kept, so the third icon raises the count
    // to 1 without a new request.
    EXPECT_EQ(StageFacebookUserIcon::useCount("42"), 0);
    StageFacebookUserIcon third(image(), "42", "http://pics/42.jpg");
    EXPECT_EQ(pictures.urls.size(), 1u) << "the decoded picture stays; no new download";
    EXPECT_EQ(StageFacebookUserIcon::useCount("42"), 1);
}

TEST_F(StageFacebookUserIconTest, GivingUpBeforeTheDownloadChangesNoCount) {
    StageFacebookUserIcon showing(image(), "7", "http://pics/7.jpg");
    pictures.finish();
    auto early = std::make_unique<StageFacebookUserIcon>(image(), "8", "http://pics/8.jpg");
    early->dispose();
    // The icon for "8" was given up before its picture came, so it never counted and its dispose
    // must not lower any count either.
    pictures.finish();
    EXPECT_EQ(StageFacebookUserIcon::useCount("8"), 0);
    EXPECT_EQ(StageFacebookUserIcon::useCount("7"), 1);

    auto failed = std::make_shared<rt::Image>(placeholder);
    StageFacebookUserIcon none(failed, "9", "http://pics/9.jpg");
    pictures.finish(false);
    EXPECT_EQ(failed->texture(), placeholder) << "a failed download leaves the image";
    EXPECT_EQ(StageFacebookUserIcon::useCount("9"), 0);

    auto own = image();
    StageFacebookUserIcon noAddress(own, "10", "");
    EXPECT_EQ(own->texture(), placeholder);
    EXPECT_EQ(StageFacebookUserIcon::useCount("10"), 0);
    // An icon without an image is refused on construction.
    EXPECT_THROW(StageFacebookUserIcon(nullptr, "1", "x"), std::invalid_argument);
}
