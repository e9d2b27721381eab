/*
 * Checks the texture container from both sides: bitmaps are encoded and decoded back, header bytes
 * are read at fixed offsets, and damaged copies of a good file must be refused. The last test
 * loads a texture through a juggler, where the texture is returned at once and the callback runs
 * when the juggler next advances.
 */
#include "runtime/anim/CompressedTexture.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/anim/LibraryModel.h"

using namespace rt::anim;

namespace {

// Three of the four bytes depend on the position, so swapped rows, columns or channels show up.
// Pixel (3, 1) gets 21, 13, 4 and 0x42, which is 0x150D0442. The x + y byte is not reduced modulo
// 256, so width plus height must stay small enough not to spill into the byte above.
rt::Bitmap gradient(int w, int h) {
    rt::Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(
                x, y,
                uint32_t(x * 7 % 256) << 24 | uint32_t(y * 13 % 256) << 16 | uint32_t(x + y) << 8 | 0x42);
    return b;
}

// Writes the low byte first, as the header does: 1u << 20 becomes 0, 0, 16, 0. The vector must
// already reach at + 3.
void put32(std::vector<uint8_t>& v, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

TEST(CompressedTexture, EncodedPixelsDecodeUnchanged) {
    for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {64, 2}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto b = gradient(w, h);
        auto bytes = CompressedTexture::encode(b);
        EXPECT_TRUE(CompressedTexture::looksLike(bytes));
        EXPECT_EQ(CompressedTexture::decode(bytes), b);
    }
}

TEST(CompressedTexture, HeaderHoldsSizesLittleEndianAndRgbaOrder) {
    rt::Bitmap b(2, 1);
    b.setPixel(0, 0, 0x80112233);
    auto bytes = CompressedTexture::encode(b);
    // Stops here if the header is short, since the checks below index into it.
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "QATF");
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes[12], 1);
    // The length field counts the bytes after the 20-byte header. Its two low bytes are enough for
    // a two-pixel image.
    EXPECT_EQ(bytes[16] | bytes[17] << 8, static_cast<int>(bytes.size() - 20));
}

TEST(CompressedTexture, DamagedFilesFailCleanly) {
    const auto good = CompressedTexture::encode(gradient(4, 4));
    struct Row {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> edit;
    };
    const Row rows[] = {
        {"short", [](auto& v) { v.resize(10); }},
        {"magic", [](auto& v) { v[0] = 'X'; }},
        {"version", [](auto& v) { v[4] = 2; }},
        {"flags", [](auto& v) { v[6] = 1; }},
        {"zero width", [](auto& v) { put32(v, 8, 0); }},
        {"huge height", [](auto& v) { put32(v, 12, 1u << 20); }},
        {"wider than its pixels", [](auto& v) { put32(v, 8, 5); }},
        {"length too long", [](auto& v) { put32(v, 16, static_cast<uint32_t>(v.size())); }},
        {"truncated stream", [](auto& v) { v.resize(v.size() - 3); }},
        {"corrupt stream",
         [](auto& v) {
             // The header ends at byte 19, so this damages the stream itself and leaves its first
             // two bytes as they were.
             v[22] ^= 0xff;
             v[23] ^= 0xff;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row edits a fresh copy, so faults do not add up.
        auto v = good;
        row.edit(v);
        // Another exception type fails the row too, for example an allocation failure from the
        // huge height.
        EXPECT_THROW(CompressedTexture::decode(v), LibraryFormatError);
    }
}

TEST(CompressedTexture, LoadedTextureComesAtOnceAndItsReadyCallbackOnTheNextFrame) {
    rt::Juggler juggler;
    std::vector<uint8_t> bytes = CompressedTexture::encode(gradient(4, 2));
    std::vector<const rt::Texture*> ready;
    auto texture = CompressedTexture::loadTexture(
        bytes, juggler, [&](const std::shared_ptr<rt::Texture>& t) { ready.push_back(t.get()); });
    ASSERT_TRUE(texture);
    EXPECT_FLOAT_EQ(texture->width(), 4);
    EXPECT_FLOAT_EQ(texture->scale(), 1);
    EXPECT_EQ(texture->bitmap(), nullptr) << "no CPU copy unless asked for";
    EXPECT_TRUE(ready.empty()) << "the callback waits for the next frame";
    juggler.advanceTime(1.0 / 60);
    EXPECT_EQ(ready, (std::vector<const rt::Texture*>{texture.get()}));
    juggler.advanceTime(1.0 / 60);
    EXPECT_EQ(ready.size(), 1u) << "called once";

    // Passes no callback, and the final true asks for the CPU copy that the first load did
    // without.
    auto kept = CompressedTexture::loadTexture(bytes, juggler, {}, true);
    ASSERT_NE(kept->bitmap(), nullptr);
    EXPECT_EQ(kept->bitmap()->getPixel(3, 1), gradient(4, 2).getPixel(3, 1));

    bytes.resize(bytes.size() - 1);
    bool called = false;
    EXPECT_THROW(CompressedTexture::loadTexture(bytes, juggler, [&](const auto&) { called = true; }),
                 LibraryFormatError);
    // A load that threw must not leave its callback waiting in the juggler.
    juggler.advanceTime(1.0 / 60);
    EXPECT_FALSE(called);
}
