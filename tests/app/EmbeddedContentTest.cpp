// What the program carries inside itself is usable before any download: the loader library builds
// the loading screen and the screens shown before the login, the pictures decode, and the intro
// video plays in the video stand-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EmbeddedContent.h"
#include "runtime/anim/Library.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/video/VideoPlayer.h"

namespace {

TEST(EmbeddedContent, TheLoaderLibraryHoldsTheScreensOfTheStartUp) {
    auto library = rt::anim::Library::fromBytes(rt::embedded::LoadingScreenBytes());
    for (const char* symbol : {"LoadingScreen", "LoadingBackground", "ErrorPopup", "MessagePopup",
                               "NewVersionReleased", "FirstTimeSelection"})
        EXPECT_TRUE(library->isMovie(symbol)) << symbol;
}

TEST(EmbeddedContent, TheSplashIsALandscapePictureAndTheCursorASmallOne) {
    rt::Bitmap splash = rt::ImageCodec::decode(rt::embedded::SplashPictureBytes());
    EXPECT_GT(splash.width(), splash.height());
    rt::Bitmap cursor = rt::ImageCodec::decode(rt::embedded::QuillCursorBytes());
    EXPECT_EQ(cursor.width(), 32);
    EXPECT_EQ(cursor.height(), 32);
}

TEST(EmbeddedContent, TheIntroVideoPlaysToItsEnd) {
    rt::VideoPlayer player;
    std::vector<std::string> statuses;
    player.setOnStatus([&](const rt::VideoStatus& s) { statuses.push_back(s.code); });
    player.connect();
    player.advanceTime(0.1);
    player.appendBytes(rt::embedded::CinematicVideoBytes());
    player.pause();
    player.resume();
    ASSERT_GT(player.durationSeconds(), 1);
    EXPECT_LE(player.durationSeconds(), 10) << "a short video";
    for (int i = 0; i < 2000 && statuses.size() < 3; ++i) player.advanceTime(0.01);
    EXPECT_EQ(statuses,
              (std::vector<std::string>{rt::VideoStatus::CONNECTION_ESTABLISHED, rt::VideoStatus::BUFFER_FULL,
                                        rt::VideoStatus::PLAYBACK_STOPPED}));
}

}  // namespace
