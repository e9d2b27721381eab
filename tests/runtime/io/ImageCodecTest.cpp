/*
 * Tests ImageCodec on images built in memory: PNGs from its own encoder, JPEGs from SDL_image, and
 * PNGs and broken files put together byte by byte. Good files must decode to straight 0xAARRGGBB
 * pixels, into a Bitmap or a caller's buffer. Bad ones must raise ImageCodecError with a message
 * naming the cause, which the tables match by a part of its text. Several tests count on exact
 * byte offsets in the encoded files, so a change to the sample or the encoder's chunk layout can
 * shift what they damage.
 */
#include "runtime/io/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace rt {
namespace {

// Alpha, red and green vary by position, so swapped channels or axes show up. The first column has
// alpha 0 but keeps its colour, as in 0x00006433 at (0, 1); a trip through premultiplied alpha
// would lose that colour.
Bitmap sample() {
    Bitmap bmp(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            bmp.setPixel(
                x, y, (uint32_t(x * 60) << 24) | (uint32_t(x * 50) << 16) | (uint32_t(y * 100) << 8) | 0x33);
    return bmp;
}

// JPEG bytes made with SDL_image's own encoder: a flat colour, so that lossy coding stays close.
std::vector<uint8_t> jpegOf(int w, int h, uint32_t argb) {
    Bitmap flat(w, h, argb);
    // The surface borrows the bitmap's pixels instead of copying them, so flat has to outlive it.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(flat.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    // The memory stream cannot grow, so the buffer has to be large enough for the whole JPEG from
    // the start.
    std::vector<uint8_t> buffer(64 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(IMG_SaveJPG_RW(s, rw, 0, 95), 0) << "fixture: the JPEG encoder failed: " << IMG_GetError();
    // The stream position is the number of bytes written. It must be read before the stream is
    // closed, and the 0 passed to the encoder keeps the stream open until then.
    buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buffer;
}

TEST(ImageCodec, PngRoundTripKeepsStraightAlphaExactly) {
    Bitmap original = sample();
    std::vector<uint8_t> png = ImageCodec::encodePng(original);
    EXPECT_EQ(ImageCodec::sniff(png), ImageCodec::Format::Png);
    auto size = ImageCodec::readSize(png);
    EXPECT_EQ(size.width, 5);
    EXPECT_EQ(size.height, 3);
    EXPECT_EQ(ImageCodec::decode(png), original);
}

TEST(ImageCodec, DecodesJpegAsOpaque) {
    std::vector<uint8_t> jpeg = jpegOf(17, 9, 0xFF3366CC);
    ASSERT_EQ(ImageCodec::sniff(jpeg), ImageCodec::Format::Jpeg);
    Bitmap bmp = ImageCodec::decode(jpeg);
    ASSERT_EQ(bmp.width(), 17);
    ASSERT_EQ(bmp.height(), 9);
    uint32_t p = bmp.getPixel(8, 4);
    // JPEG has no alpha, so this must be exactly 0xFF, while the colours may drift a little
    // through lossy coding.
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0x33, 6);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 0x66, 6);
    EXPECT_NEAR(int(p & 0xFF), 0xCC, 6);
}

// A PNG written by hand: the header's fields, chunks between header and data, the raw filtered
// scanlines (all passes of an interlaced image in a row).
std::vector<uint8_t> handPng(int w, int h, uint8_t depth, uint8_t colour, uint8_t interlace,
                             std::vector<std::pair<const char*, std::vector<uint8_t>>> extra,
                             std::vector<uint8_t> scanlines) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Appends one chunk: big-endian length, type, data, CRC. The length counts the data alone,
    // while the CRC covers the type and the data, which is why both are first joined in body.
    auto chunk = [&out](const char* type, const std::vector<uint8_t>& data) {
        uint32_t n = static_cast<uint32_t>(data.size());
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    };
    // Width and height go into the lowest byte of their four-byte fields, so this helper can only
    // make images up to 255 pixels a side. The two zeros after the colour type are the compression
    // and filter methods.
    chunk("IHDR", {0, 0, 0, static_cast<uint8_t>(w), 0, 0, 0, static_cast<uint8_t>(h), depth, colour, 0, 0,
                   interlace});
    for (const auto& [type, data] : extra) chunk(type, data);
    // compress needs room for the worst case up front and then reports the real size, to which the
    // buffer is cut; leftover bytes would otherwise end up inside the IDAT chunk.
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(scanlines.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, scanlines.data(), static_cast<uLong>(scanlines.size()));
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// An RGB PNG whose tRNS chunk names one colour transparent: 2 x 1 pixels, red (the transparent
// colour) then blue.
std::vector<uint8_t> keyedRgbPng() {
    // tRNS holds 16 bits a channel even for 8-bit images, so red is 00 FF, 00 00, 00 00. The
    // scanline is a filter byte of 0 followed by the two RGB pixels.
    return handPng(2, 1, 8, 2, 0, {{"tRNS", {0, 0xFF, 0, 0, 0, 0}}}, {0, 0xFF, 0, 0, 0, 0, 0xFF});
}

// Every colour type and depth ends as straight 0xAARRGGBB; two pixels a case.
TEST(ImageCodec, EveryPngColourTypeDecodesToStraightArgb) {
    struct Row {
        const char* name;
        std::vector<uint8_t> png;
        uint32_t first, second;
    };
    // Each scanline starts with filter byte 0. In the 2-bit row 0xD0 is 11 01 00 00, so the pixels
    // are 3 and 1, scaled to 0xFF and 0x55. The palette's tRNS covers only entry 0, which leaves
    // entry 1 opaque. 16-bit channels keep their high byte: 0x1234 becomes 0x12. In the interlaced
    // row the two pixels fall into different passes, so each has its own filter byte.
    const Row rows[] = {
        {"grey", handPng(2, 1, 8, 0, 0, {}, {0, 0x00, 0xFF}), 0xFF000000, 0xFFFFFFFF},
        {"grey of 2 bits", handPng(2, 1, 2, 0, 0, {}, {0, 0xD0}), 0xFFFFFFFF, 0xFF555555},
        {"grey with alpha", handPng(2, 1, 8, 4, 0, {}, {0, 0x80, 0x40, 0xFF, 0xFF}), 0x40808080, 0xFFFFFFFF},
        {"palette with a transparent entry",
         handPng(2, 1, 8, 3, 0, {{"PLTE", {0x11, 0x22, 0x33, 0x44, 0x55, 0x66}}, {"tRNS", {0x80}}},
                 {0, 0, 1}),
         0x80112233, 0xFF445566},
        {"16-bit colour",
         handPng(2, 1, 16, 2, 0, {}, {0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0, 0, 0, 0}),
         0xFF12569A, 0xFFFF0000},
        {"colour with alpha", handPng(2, 1, 8, 6, 0, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}), 0x04010203,
         0x08050607},
        {"interlaced", handPng(2, 1, 8, 6, 1, {}, {0, 1, 2, 3, 4, 0, 5, 6, 7, 8}), 0x04010203, 0x08050607},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bitmap bmp;
        ASSERT_NO_THROW(bmp = ImageCodec::decode(row.png));
        ASSERT_EQ(bmp.width(), 2);
        ASSERT_EQ(bmp.height(), 1);
        EXPECT_EQ(bmp.getPixel(0, 0), row.first);
        EXPECT_EQ(bmp.getPixel(1, 0), row.second);
    }
}

TEST(ImageCodec, APngsTransparentColourDecodesTransparent) {
    Bitmap bmp = ImageCodec::decode(keyedRgbPng());
    ASSERT_EQ(bmp.width(), 2);
    // Only the alpha is checked; the colour under a fully transparent pixel is left open.
    EXPECT_EQ(bmp.getPixel(0, 0) >> 24, 0u) << "the tRNS colour";
    EXPECT_EQ(bmp.getPixel(1, 0), 0xFF0000FFu);
}

TEST(ImageCodec, BadBytesGiveClearErrors) {
    std::vector<uint8_t> png = ImageCodec::encodePng(sample());
    // The signature and the IHDR chunk take 33 bytes, so 30 bytes still hold the full size fields
    // but end inside the header's CRC.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + 30);
    std::vector<uint8_t> corruptBody = png;
    // Starts past the header and spares the 12-byte IEND chunk, so format and size still read well
    // and the failure has to come from the image data.
    for (size_t i = 40; i < corruptBody.size() - 12; ++i) corruptBody[i] ^= 0x5A;
    std::vector<uint8_t> huge = png;  // claims 100000 x 100000 in its header
    // Bytes 16 to 23 are the width and height, and 0x000186A0 is 100000. The header's CRC is left
    // as it was, so the size error expected below must be raised before any CRC error.
    huge[16] = 0, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
    std::vector<uint8_t> bmpFile{'B', 'M', 0, 0, 0, 0, 0, 0};
    // Start marker, an APP0 segment of length 4 (two length bytes and two of data), then the end
    // marker at once.
    std::vector<uint8_t> jpegNoFrame{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, 0xD9};
    // A JPEG whose comment holds an SVG document (no NUL byte before it), then a 257 x 257 frame
    // header and no scan: a decoder that probes by content takes it for the SVG of the same size.
    // 0xFF 0x00 is no marker: the frame behind it (65535 x 65535) is the one a decoder allocates for.
    std::vector<uint8_t> jpegFrameBehindZero{0xFF, 0xD8, 0xFF, 0x00, 0xFF, 0xC0, 0x00, 0x11, 0x08,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x01, 0x11, 0x00};
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="257" height="257">)"
                            R"(<rect width="257" height="257"/></svg>)";
    std::vector<uint8_t> jpegWithSvg{0xFF, 0xD8, 0xFF, 0xFE, 0x01, 0x01};  // a comment of 255 bytes
    jpegWithSvg.insert(jpegWithSvg.end(), svg.begin(), svg.end());
    // 4 bytes of markers plus the segment's 0x101, which counts its own two length bytes; the
    // spaces fill the comment so that the frame header starts exactly where the segment ends.
    jpegWithSvg.resize(4 + 0x101, ' ');
    // Height and width are both 0x0101, that is 257, matching the SVG. This header has no zero
    // byte either.
    jpegWithSvg.insert(jpegWithSvg.end(), {0xFF, 0xC0, 0x01, 0x11, 0x08, 0x01, 0x01, 0x01, 0x01, 0x03});

    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* messagePart;
    };
    const Row rows[] = {
        {"empty", {}, "not a PNG or JPEG"},
        {"other format", bmpFile, "not a PNG or JPEG"},
        {"truncated png", truncated, "cannot decode"},
        {"corrupt png body", corruptBody, "cannot decode"},
        {"png over the size bound", huge, "exceeds the limit"},
        {"jpeg without a frame", jpegNoFrame, "without a frame"},
        {"jpeg holding an svg document", jpegWithSvg, "cannot decode"},
        {"jpeg frame behind a stuffed zero", jpegFrameBehindZero, "exceeds the limit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            ImageCodec::decode(row.bytes);
            ADD_FAILURE() << "decoding must fail";
        } catch (const ImageCodecError& e) {
            EXPECT_NE(std::string(e.what()).find(row.messagePart), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ImageCodec::decode(png, 4), ImageCodecError) << "5 pixels wide is over a bound of 4";
}

// Decoded into rows farther apart than the image is wide: the same pixels as a bitmap's, and
// nothing written between the rows.
TEST(ImageCodec, DecodesIntoABufferOfAnyPitch) {
    const std::vector<uint8_t> rows[] = {ImageCodec::encodePng(sample()), jpegOf(6, 4, 0xFF336699)};
    for (const auto& bytes : rows) {
        SCOPED_TRACE(ImageCodec::sniff(bytes) == ImageCodec::Format::Png ? "png" : "jpeg");
        Bitmap expected = ImageCodec::decode(bytes);
        // The pitch counts pixels, not bytes: the 5 x 3 sample gets rows of 8 and a buffer of 24,
        // of which the last 3 in each row must keep the fill value.
        const int pitch = expected.width() + 3;
        std::vector<uint32_t> buffer(static_cast<size_t>(pitch) * expected.height(), 0x12345678u);
        ImageCodec::decodeInto(bytes, buffer.data(), pitch);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < pitch; ++x)
                ASSERT_EQ(buffer[static_cast<size_t>(y * pitch + x)],
                          x < expected.width() ? expected.getPixel(x, y) : 0x12345678u)
                    << "at " << x << ", " << y;
    }
    // The sample needs 15 pixels and this holds 4, so the pitch must be refused before anything is
    // written.
    std::vector<uint32_t> small(4);
    EXPECT_THROW(ImageCodec::decodeInto(ImageCodec::encodePng(sample()), small.data(), 2), ImageCodecError)
        << "rows closer than the image is wide";
}

// The check reads no pixel and still finds a file cut short or changed after it was made.
TEST(ImageCodec, CheckFindsAFileCutShortOrChangedWithoutDecodingIt) {
    const std::vector<uint8_t> png = ImageCodec::encodePng(sample());
    const std::vector<uint8_t> jpeg = jpegOf(8, 8, 0xFF336699);
    // Both helpers take the bytes by value, so png and jpeg stay whole for the other rows.
    auto cut = [](std::vector<uint8_t> bytes, size_t drop) {
        bytes.resize(bytes.size() - drop);
        return bytes;
    };
    auto flipped = [](std::vector<uint8_t> bytes, size_t fromEnd) {
        bytes[bytes.size() - fromEnd] ^= 0x10;
        return bytes;
    };
    std::vector<uint8_t> huge = png;  // claims 100000 x 100000 in its header
    huge[16] = 0, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    huge[20] = 0, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
    struct Row {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* messagePart;  // none: the file passes
    };
    // An IEND chunk is 12 bytes, so dropping 12 leaves a file that ends neatly on a chunk border.
    // Dropping 20 also takes the IDAT chunk's 4 CRC bytes and 4 of its data, so its length points
    // past the end. The byte 20 from the end is likewise the fourth last of the IDAT data, and a
    // single flipped bit there is enough to break the CRC.
    const Row rows[] = {
        {"a whole png", png, nullptr},
        {"a whole jpeg", jpeg, nullptr},
        {"png without its end chunk", cut(png, 12), "ends before its end chunk"},
        {"png cut inside a chunk", cut(png, 20), "runs past the file"},
        {"png with a changed image byte", flipped(png, 20), "fails its CRC"},
        {"png over the size bound", huge, "exceeds the limit"},
        {"jpeg cut short", cut(jpeg, 10), "end marker"},
        {"other format", {'B', 'M', 0, 0, 0, 0, 0, 0}, "not a PNG or JPEG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.messagePart) {
            EXPECT_NO_THROW(ImageCodec::check(row.bytes));
            EXPECT_NO_THROW(ImageCodec::decode(row.bytes)) << "fixture: a whole file decodes";
            continue;
        }
        try {
            ImageCodec::check(row.bytes);
            ADD_FAILURE() << "the check must fail";
        } catch (const ImageCodecError& e) {
            EXPECT_NE(std::string(e.what()).find(row.messagePart), std::string::npos) << e.what();
        }
    }
}

TEST(ImageCodec, WritesPngFilesAndReportsUnwritablePaths) {
    // The process id keeps test programs running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("qlm-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / "shot.png").string();
    ImageCodec::writePng(sample(), path);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ImageCodec::decode(bytes), sample());
    std::filesystem::remove_all(dir);

    // The parent folder does not exist, and writePng has to report that instead of creating it.
    EXPECT_THROW(ImageCodec::writePng(sample(), (dir / "missing" / "x.png").string()), ImageCodecError);
    EXPECT_THROW(ImageCodec::encodePng(Bitmap()), ImageCodecError);
}

}  // namespace
}  // namespace rt
