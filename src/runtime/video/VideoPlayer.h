#pragma once

// A stand-in for playing a short video from bytes held in memory: it decodes no pictures, but runs
// the stream's life (connect, append, pause, resume, close) on the frame clock and reports its
// statuses, so a caller shows a black surface of the video's size for the video's duration.
//
// The bytes are a tiny format of ours, one header line of ASCII text, anything after it ignored:
//     QLMVIDEO <width> <height> <duration in ms>\n
// with width and height in 1..8192 and the duration in 0..600000.
//
// Statuses go to the status callback from `advanceTime`, never from inside a call, in this order:
//   after `connect()`: "connection established";
//   when a stream with a whole header plays (resumed, or never paused): "buffer full";
//   when the playing time reaches the duration: "playback stopped";
//   bytes that are not such a header: "error" with level "error" (and playback never starts).
// `close()` stops everything; nothing is reported after it. The callback may call any method.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace rt {

struct VideoStatus {
    static constexpr const char* CONNECTION_ESTABLISHED = "connection established";
    static constexpr const char* BUFFER_FULL = "buffer full";
    static constexpr const char* BUFFER_EMPTY = "buffer empty";
    static constexpr const char* PLAYBACK_STOPPED = "playback stopped";
    static constexpr const char* ERROR = "error";
    static constexpr const char* LEVEL_STATUS = "status";
    static constexpr const char* LEVEL_ERROR = "error";

    std::string code;
    std::string level;
    std::string detail;
};

class VideoPlayer {
public:
    static constexpr size_t MAX_HEADER_BYTES = 256;

    void setOnStatus(std::function<void(const VideoStatus&)> callback) { _onStatus = std::move(callback); }

    void connect();
    void appendBytes(std::span<const uint8_t> bytes);
    void pause();
    void resume();
    void close();

    void setVolume(double volume) { _volume = volume; }
    double volume() const { return _volume; }

    // Moves the stream on by `seconds` of the frame clock and reports what happened.
    void advanceTime(double seconds);

    int width() const { return _width; }
    int height() const { return _height; }
    double durationSeconds() const { return _durationMs / 1000.0; }
    double time() const { return _time; }
    bool isPlaying() const { return _ready && !_paused && !_stopped && !_closed; }
    bool isClosed() const { return _closed; }

private:
    void report(const char* code, const char* level, std::string detail = "");
    void parseHeader();

    std::function<void(const VideoStatus&)> _onStatus;
    bool _connectPending = false;
    bool _connected = false;
    bool _paused = false;
    bool _ready = false;
    bool _failed = false;
    bool _bufferFullSent = false;
    bool _stopped = false;
    bool _closed = false;
    std::string _header;
    int _width = 0;
    int _height = 0;
    long _durationMs = 0;
    double _time = 0;
    double _volume = 1;
};

}  // namespace rt
