/*
 * Drives VideoPlayer by hand: header bytes go in through appendBytes, advanceTime is the only
 * clock, and the statuses that come out are compared as an ordered list. Because statuses are
 * handed out during advanceTime, a test has to step the clock before it looks at them.
 */
#include "runtime/video/VideoPlayer.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

std::vector<uint8_t> bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Keeps each status as "code/level", such as "buffer full/status". The callback holds this
// object's address, so the recorder must stay in place while the player's clock is stepped.
struct Recorder {
    std::vector<std::string> codes;
    void attach(VideoPlayer& player) {
        player.setOnStatus([this](const VideoStatus& s) { codes.push_back(s.code + "/" + s.level); });
    }
};

TEST(VideoPlayer, EmbeddedBytesPlayPausedUntilResumedThenStopAtTheirDuration) {
    VideoPlayer player;
    Recorder rec;
    rec.attach(player);
    player.connect();
    EXPECT_TRUE(rec.codes.empty()) << "statuses arrive from the frame clock, not from the call";
    player.advanceTime(0.016);
    EXPECT_EQ(rec.codes, std::vector<std::string>{"connection established/status"});

    // The header line gives width, height and length in milliseconds, so 3000 ends at time 3.0.
    auto video = bytes("QLMVIDEO 1024 768 3000\nframes we do not decode");
    player.appendBytes(video);
    player.pause();
    player.advanceTime(10);
    EXPECT_EQ(rec.codes.size(), 1u) << "a paused stream must not start";
    EXPECT_EQ(player.width(), 1024);
    EXPECT_EQ(player.height(), 768);

    player.resume();
    player.advanceTime(0.016);
    EXPECT_EQ(rec.codes.back(), "buffer full/status");
    // At most 2.916 s are played here, short of 3. The 5 s pass under pause, then 0.1 s more
    // reaches the end, where time() stays at the duration.
    player.advanceTime(2.9);
    EXPECT_EQ(rec.codes.size(), 2u);
    player.pause();
    player.advanceTime(5);
    player.resume();
    player.advanceTime(0.1);
    EXPECT_EQ(rec.codes.back(), "playback stopped/status");
    EXPECT_NEAR(player.time(), 3.0, 1e-9);
    player.advanceTime(1);
    EXPECT_EQ(rec.codes.size(), 3u) << "the end is reported once";
}

TEST(VideoPlayer, BadBytesReportAnErrorAndNeverPlay) {
    // In turn: a wrong first word, zero width, a negative length, an extra word, and a width too
    // large.
    const char* bad[] = {"MP4 garbage\n", "QLMVIDEO 0 768 100\n", "QLMVIDEO 10 10 -5\n",
                         "QLMVIDEO 10 10 5 extra\n", "QLMVIDEO 99999 10 5\n"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        VideoPlayer player;
        Recorder rec;
        rec.attach(player);
        player.connect();
        player.appendBytes(bytes(text));
        player.advanceTime(0.016);
        EXPECT_EQ(rec.codes, (std::vector<std::string>{"connection established/status", "error/error"}));
        EXPECT_FALSE(player.isPlaying());
    }
    VideoPlayer huge;
    Recorder rec;
    rec.attach(huge);
    // No line end ever comes, so only the size limit can end the wait for a header.
    huge.appendBytes(std::vector<uint8_t>(VideoPlayer::MAX_HEADER_BYTES + 10, 'x'));
    huge.advanceTime(0.016);
    EXPECT_EQ(rec.codes, std::vector<std::string>{"error/error"}) << "an endless header must be refused";
}

TEST(VideoPlayer, CloseSilencesTheStreamEvenFromItsOwnCallback) {
    VideoPlayer player;
    std::vector<std::string> codes;
    player.setOnStatus([&](const VideoStatus& s) {
        codes.push_back(s.code);
        // With length 0 the stop would follow in this same step; closing here must hold it back.
        if (s.code == VideoStatus::BUFFER_FULL) player.close();
    });
    player.appendBytes(bytes("QLMVIDEO 8 8 0\n"));
    player.advanceTime(0.016);
    player.advanceTime(0.016);
    EXPECT_EQ(codes, std::vector<std::string>{"buffer full"});
    EXPECT_TRUE(player.isClosed());
}

TEST(VideoPlayer, ZeroLengthVideoStopsOnTheFrameItStarts) {
    VideoPlayer player;
    Recorder rec;
    rec.attach(player);
    player.appendBytes(bytes("QLMVIDEO 8 8 0\n"));
    player.advanceTime(0.016);
    EXPECT_EQ(rec.codes, (std::vector<std::string>{"buffer full/status", "playback stopped/status"}));
}

}  // namespace
}  // namespace rt
