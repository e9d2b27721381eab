/*
 * Calls from outside only set flags or gather header bytes; advanceTime turns them into status
 * reports, so no callback runs inside connect or appendBytes. A newline ends the header, and
 * parseHeader then settles the stream as ready or failed. Since a callback may pause or close the
 * player, the state is looked at again after a report before the frame goes on.
 */
#include "runtime/video/VideoPlayer.h"

#include <sstream>

namespace rt {

void VideoPlayer::connect() {
    if (_closed || _connected) return;
    _connectPending = true;
}

void VideoPlayer::appendBytes(std::span<const uint8_t> bytes) {
    if (_closed || _ready || _failed) return;
    for (uint8_t byte : bytes) {
        if (byte == '\n') {
            parseHeader();
            return;
        }
        _header += static_cast<char>(byte);
        if (_header.size() > MAX_HEADER_BYTES) {
            _failed = true;
            return;
        }
    }
}

void VideoPlayer::parseHeader() {
    std::istringstream in(_header);
    std::string magic;
    long width = 0, height = 0, duration = -1;
    std::string rest;
    // Reading a fifth word must fail, so "QLMVIDEO 64 48 2000 x" is refused while trailing blanks
    // or a carriage return pass.
    if (in >> magic >> width >> height >> duration && !(in >> rest) && magic == "QLMVIDEO" && width >= 1 &&
        width <= 8192 && height >= 1 && height <= 8192 && duration >= 0 && duration <= 600000) {
        _width = static_cast<int>(width);
        _height = static_cast<int>(height);
        _durationMs = duration;
        _ready = true;
    } else {
        _failed = true;
    }
}

void VideoPlayer::pause() {
    _paused = true;
}
void VideoPlayer::resume() {
    _paused = false;
}

void VideoPlayer::close() {
    _closed = true;
    _onStatus = nullptr;
}

void VideoPlayer::report(const char* code, const char* level, std::string detail) {
    if (_closed || !_onStatus) return;
    auto callback = _onStatus;  // the callback may replace or clear itself
    callback(VideoStatus{code, level, std::move(detail)});
}

void VideoPlayer::advanceTime(double seconds) {
    if (_closed) return;
    if (_connectPending) {
        _connectPending = false;
        _connected = true;
        report(VideoStatus::CONNECTION_ESTABLISHED, VideoStatus::LEVEL_STATUS);
        if (_closed) return;
    }
    if (_failed) {
        _failed = false;
        _stopped = true;
        report(VideoStatus::ERROR, VideoStatus::LEVEL_ERROR, "not a video of a known format");
        return;
    }
    if (!isPlaying()) return;
    if (!_bufferFullSent) {
        // Playback starts on this frame; its time runs from the next one.
        _bufferFullSent = true;
        report(VideoStatus::BUFFER_FULL, VideoStatus::LEVEL_STATUS);
        if (!isPlaying()) return;
        // A duration of 0 falls through instead, so "buffer full" and "playback stopped" come from
        // the same call.
        if (_durationMs > 0) return;
    } else if (seconds > 0) {
        _time += seconds;
    }
    if (_time * 1000.0 >= static_cast<double>(_durationMs)) {
        // The last step may overrun: 2000 ms in steps of 0.3 s reaches 2.1 s, and time() then
        // reads 2.0.
        _time = static_cast<double>(_durationMs) / 1000.0;
        _stopped = true;
        report(VideoStatus::PLAYBACK_STOPPED, VideoStatus::LEVEL_STATUS);
    }
}

}  // namespace rt
