// Feeds untrusted media files from the content server to their readers. The first byte picks the
// file: the intro video's stand-in (its header line, handed over in pieces as a download brings it:
// the second byte sets the piece size) played through its frames, or a compressed texture of an
// "_atf" library. The video either plays within its header's bounds or reports its error, nothing
// else. A texture may be refused (LibraryFormatError), nothing else; one that decodes encodes again
// to a file that decodes to the same pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "runtime/anim/CompressedTexture.h"
#include "runtime/anim/LibraryModel.h"
#include "runtime/video/VideoPlayer.h"

namespace {

void video(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    const size_t piece = size_t(bytes[0] % 32) + 1;
    bytes = bytes.subspan(1);
    rt::VideoPlayer player;
    std::vector<std::string> codes;
    player.setOnStatus([&](const rt::VideoStatus& s) { codes.push_back(s.code); });
    player.connect();
    for (size_t at = 0; at < bytes.size(); at += piece)
        player.appendBytes(bytes.subspan(at, std::min(piece, bytes.size() - at)));
    for (int frame = 0; frame < 8; ++frame) player.advanceTime(frame * 0.5);
    if (player.width() < 0 || player.width() > 8192 || player.height() < 0 || player.height() > 8192)
        std::abort();
    bool failed = std::find(codes.begin(), codes.end(), rt::VideoStatus::ERROR) != codes.end();
    bool played = std::find(codes.begin(), codes.end(), rt::VideoStatus::BUFFER_FULL) != codes.end();
    if (failed && played) std::abort();
    player.close();
}

void texture(std::span<const uint8_t> bytes) {
    rt::Bitmap bitmap;
    try {
        bitmap = rt::anim::CompressedTexture::decode(bytes);
    } catch (const rt::anim::LibraryFormatError&) {
        return;
    }
    if (bitmap.width() < 1 || bitmap.height() < 1 || bitmap.width() > rt::anim::CompressedTexture::MAX_SIDE ||
        bitmap.height() > rt::anim::CompressedTexture::MAX_SIDE)
        std::abort();
    rt::Bitmap again = rt::anim::CompressedTexture::decode(rt::anim::CompressedTexture::encode(bitmap));
    if (again.width() != bitmap.width() || again.height() != bitmap.height() ||
        !std::equal(bitmap.data(), bitmap.data() + size_t(bitmap.width()) * size_t(bitmap.height()),
                    again.data()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::span<const uint8_t> rest(data + 1, size - 1);
    if (data[0] % 2 == 0)
        video(rest);
    else
        texture(rest);
    return 0;
}
