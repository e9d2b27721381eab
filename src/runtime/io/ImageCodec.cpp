/*
 * Reads PNG and JPEG bytes into 32-bit ARGB pixels, writes bitmaps as PNG, and inspects image
 * bytes without decoding them. Decoding and checking both start from the size in the header, so an
 * oversized image is refused before its pixels are allocated. PNG then goes through libpng
 * straight into the destination rows, while JPEG goes through an SDL surface whose layout is
 * turned into ARGB words. Encoding wraps the bitmap as a surface, which SDL_image writes to a
 * vector or a file. A failed decode or encode is raised as ImageCodecError.
 */
#include "runtime/io/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

namespace rt {

namespace {

void ensureInit() {
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
int be16(const uint8_t* p) {
    return (int(p[0]) << 8) | int(p[1]);
}

// PNG straight into a bitmap through libpng: every colour type and depth is expanded to 8-bit
// B, G, R, A bytes, which on a little-endian machine are our 0xAARRGGBB words, so the rows are
// decoded in place with no surface or conversion between. The zlib checksum of the image data is
// not verified (every chunk's CRC still is). libpng reports errors by longjmp, so the reading
// below holds no C++ object that would need unwinding; the bitmap and its row table are the
// caller's.
struct PngInput {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    char error[256] = {};
};

// libpng calls this for each stretch of input it needs. The test subtracts instead of adding so
// that it cannot wrap: pos never passes size, because it only grows by a length that has passed
// this test. png_error does not return, so the copy is reached only with enough bytes left.
void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > in->size - in->pos) png_error(png, "file ends early");
    std::memcpy(out, in->data + in->pos, length);
    in->pos += length;
}

// The message is copied into PngInput before the jump, because readPngRows destroys the png struct
// after it and the caller reads the text later still.
void pngError(png_structp png, png_const_charp message) {
    auto* in = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(in->error, sizeof in->error, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Decodes into `rows` (height pointers to width * 4 bytes); false with `in.error` on failure.
bool readPngRows(PngInput& in, int width, int height, png_bytep* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &in, pngError, pngWarning);
    if (!png) {
        std::snprintf(in.error, sizeof in.error, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(in.error, sizeof in.error, "out of memory");
        return false;
    }
    // A libpng error in the calls below lands here with a nonzero result. png and info are not
    // changed after setjmp, so their values are still defined after the jump, and both structs are
    // freed on this path as on the normal one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &in, pngRead);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    // The callers sized the rows from the header as readSize saw it; another size here would make
    // libpng write outside them.
    if (static_cast<int>(w) != width || static_cast<int>(h) != height)
        png_error(png, "size differs from the header");
    // The transforms bring each layout to four bytes a pixel: 16-bit samples are cut to 8, palette
    // and grey become RGB, and tRNS transparency becomes alpha. The filler adds an opaque 0xFF
    // only where there is no alpha by then. A 4-bit grey sample of 8 expands to 0x88 and ends as
    // the word 0xFF888888.
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    // Lets png_read_image run the passes of an interlaced image itself. It has to come before
    // png_read_update_info, which fixes the row layout tested next.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        png_error(png, "unexpected row layout");
    png_read_image(png, rows);
    // Reading on to the end chunk makes data that is cut off after the last row fail as well.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Bitmap decodePng(std::span<const uint8_t> bytes, int width, int height) {
    Bitmap out(width, height);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] =
            reinterpret_cast<png_bytep>(out.data() + static_cast<size_t>(y) * width);
    PngInput in;
    in.data = bytes.data();
    in.size = bytes.size();
    if (!readPngRows(in, width, height, rows.data()))
        throw ImageCodecError(std::string("[ImageCodec] cannot decode the image: ") + in.error);
    return out;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A write-only RWops that appends to a vector.
SDL_RWops* vectorWriter(std::vector<uint8_t>* out) {
    // The vector is borrowed through data1 and must outlive the RWops. Closing frees only the
    // RWops, so the bytes stay with the caller.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        // Only telling the position is supported (the encoder asks for it, never moves).
        auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
            return static_cast<Sint64>(v->size());
        return SDL_SetError("seek not supported");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
        const auto* bytes = static_cast<const uint8_t*>(ptr);
        v->insert(v->end(), bytes, bytes + size * num);
        return num;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

// The surface borrows the bitmap's pixels instead of copying them, so the bitmap must outlive it;
// freeing the surface leaves them alone. The surface pitch is in bytes, four for each pixel: a
// bitmap 10 wide has rows of 40.
SurfacePtr surfaceOf(const Bitmap& bitmap) {
    if (bitmap.empty()) throw ImageCodecError("[ImageCodec] cannot encode an empty bitmap");
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bitmap.data()), bitmap.width(),
                                           bitmap.height(), 32, bitmap.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) throw ImageCodecError(std::string("[ImageCodec] cannot wrap the bitmap: ") + SDL_GetError());
    return SurfacePtr(s);
}

}  // namespace

ImageCodec::Format ImageCodec::sniff(std::span<const uint8_t> bytes) {
    static const uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) return Format::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

ImageCodec::Size ImageCodec::readSize(std::span<const uint8_t> bytes) {
    switch (sniff(bytes)) {
        case Format::Png: {
            // Signature, then the IHDR chunk: length, "IHDR", width, height.
            if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
                throw ImageCodecError("[ImageCodec] truncated PNG header");
            uint32_t w = be32(bytes.data() + 16), h = be32(bytes.data() + 20);
            // 0x7FFFFFFF is the largest side the PNG format allows, and the bound keeps the casts
            // to int below exact.
            if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
                throw ImageCodecError("[ImageCodec] PNG header has an invalid size");
            return {static_cast<int>(w), static_cast<int>(h)};
        }
        case Format::Jpeg: {
            // The markers read as the decoder reads them, up to the first start-of-frame, whose
            // size is the one the decoder allocates for: bytes between segments that are not a
            // marker are skipped, fill bytes (0xFF) are swallowed, and 0xFF 0x00 is no marker.
            size_t pos = 2;
            // The walk starts at the 0xFF that sniff has already seen after the start marker. For
            // FF D8 FF E0 00 10 it reads marker E0, stands at 4, finds a length of 16 and moves to
            // 20, where the next marker is due. Each turn consumes at least the marker byte, so
            // the loop ends.
            while (true) {
                while (pos < bytes.size() && bytes[pos] != 0xFF) ++pos;
                while (pos < bytes.size() && bytes[pos] == 0xFF) ++pos;
                if (pos >= bytes.size()) break;
                uint8_t marker = bytes[pos++];
                if (marker == 0x00) continue;
                // These markers stand alone and carry no length, so the bytes after them must not
                // be read as one.
                if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
                bool sof =
                    marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
                bool skipped = marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDD ||
                               marker == 0xFE || (marker >= 0xE0 && marker <= 0xEF);
                if (!sof && !skipped) break;  // a scan, the end or a second start before any frame
                if (pos + 2 > bytes.size()) break;
                // The length counts its own two bytes, so it is at least 2, and adding it to pos
                // lands just after the segment. A length beyond the data needs no check of its
                // own: the next turn finds pos past the end and breaks.
                int length = be16(bytes.data() + pos);
                if (length < 2) throw ImageCodecError("[ImageCodec] corrupt JPEG segment");
                if (sof) {
                    // After the length come one byte of sample precision, two of height and two of
                    // width, hence the offsets 3 and 5 and the seven bytes needed.
                    if (pos + 7 > bytes.size()) break;
                    int h = be16(bytes.data() + pos + 3), w = be16(bytes.data() + pos + 5);
                    if (w == 0 || h == 0)
                        throw ImageCodecError("[ImageCodec] JPEG frame has an invalid size");
                    return {w, h};
                }
                pos += static_cast<size_t>(length);
            }
            throw ImageCodecError("[ImageCodec] JPEG without a frame header");
        }
        case Format::Unknown:
            break;
    }
    throw ImageCodecError("[ImageCodec] not a PNG or JPEG image");
}

ImageCodec::Size ImageCodec::sizeWithin(std::span<const uint8_t> bytes, int maxDimension) {
    Size size = readSize(bytes);
    if (size.width > maxDimension || size.height > maxDimension)
        throw ImageCodecError("[ImageCodec] image of " + std::to_string(size.width) + "x" +
                              std::to_string(size.height) + " exceeds the limit of " +
                              std::to_string(maxDimension));
    return size;
}

// pitch counts 32-bit words, not bytes: with a width of 3 and a pitch of 4, row 1 starts at pixels
// + 4 and the fourth word of each row is left alone. A JPEG is decoded to a bitmap first, so its
// failure leaves the buffer untouched; a PNG that fails midway may leave some rows written.
void ImageCodec::decodeInto(std::span<const uint8_t> bytes, uint32_t* pixels, int pitch, int maxDimension) {
    Size size = sizeWithin(bytes, maxDimension);
    if (pitch < size.width) throw ImageCodecError("[ImageCodec] rows closer than the image is wide");
    const auto rowWords = static_cast<size_t>(pitch);
    if (sniff(bytes) != Format::Png) {
        Bitmap decoded = decode(bytes, maxDimension);
        const auto w = static_cast<size_t>(decoded.width());
        for (size_t y = 0; y < static_cast<size_t>(decoded.height()); ++y)
            std::copy(decoded.data() + y * w, decoded.data() + (y + 1) * w, pixels + y * rowWords);
        return;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(size.height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = reinterpret_cast<png_bytep>(pixels + y * rowWords);
    PngInput in;
    in.data = bytes.data();
    in.size = bytes.size();
    if (!readPngRows(in, size.width, size.height, rows.data()))
        throw ImageCodecError(std::string("[ImageCodec] cannot decode the image: ") + in.error);
}

void ImageCodec::check(std::span<const uint8_t> bytes, int maxDimension) {
    sizeWithin(bytes, maxDimension);
    if (sniff(bytes) == Format::Jpeg) {
        // The marker has to be the last two bytes, so a JPEG with bytes appended after it fails
        // too.
        size_t n = bytes.size();
        if (n < 4 || bytes[n - 2] != 0xFF || bytes[n - 1] != 0xD9)
            throw ImageCodecError("[ImageCodec] JPEG without its end marker");
        return;
    }
    // Each chunk: length, type, data, then the CRC of type and data.
    size_t pos = 8;
    // pos never passes the size, so the subtraction cannot wrap: readSize has already asked for 24
    // bytes, and each step moves by a chunk known to fit. The 12 bytes are length, type and CRC,
    // which is all that an end chunk without data takes. Bytes after the end chunk are not looked
    // at.
    while (true) {
        if (bytes.size() - pos < 12) throw ImageCodecError("[ImageCodec] PNG ends before its end chunk");
        uint32_t length = be32(bytes.data() + pos);
        if (length > bytes.size() - pos - 12)
            throw ImageCodecError("[ImageCodec] PNG chunk runs past the file");
        const uint8_t* type = bytes.data() + pos + 4;
        uLong crc = crc32(0L, type, static_cast<uInt>(length + 4));
        if (crc != be32(type + 4 + length)) throw ImageCodecError("[ImageCodec] PNG chunk fails its CRC");
        if (std::memcmp(type, "IEND", 4) == 0) return;
        pos += 12 + static_cast<size_t>(length);
    }
}

Bitmap ImageCodec::decode(std::span<const uint8_t> bytes, int maxDimension) {
    Size size = sizeWithin(bytes, maxDimension);
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "PNG rows are decoded as little-endian words");
    if (sniff(bytes) == Format::Png) return decodePng(bytes, size.width, size.height);
    ensureInit();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw ImageCodecError(std::string("[ImageCodec] ") + SDL_GetError());
    // Only the decoder of the sniffed format: SDL_image's own probing would try every format it
    // knows on bytes that fail the first one's check.
    SurfacePtr loaded(sniff(bytes) == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    if (!loaded)
        throw ImageCodecError(std::string("[ImageCodec] cannot decode the image: ") + IMG_GetError());
    // maxDimension was tested against the header's size, so a decoder that arrived at another size
    // would have got round the bound.
    if (loaded->w != size.width || loaded->h != size.height)
        throw ImageCodecError("[ImageCodec] decoded size differs from the header");
    // Pixels of a direct format go straight into the bitmap, without a converted surface between
    // (palettes and colour keys go through the surface conversion, which applies them).
    // The byte orders PNG decodes to most often (R, G, B, A and R, G, B) are turned into ours by a
    // plain loop, much faster than SDL's general conversion.
    if (!SDL_HasColorKey(loaded.get()) && !SDL_MUSTLOCK(loaded.get()) &&
        (loaded->format->format == SDL_PIXELFORMAT_RGBA32 ||
         loaded->format->format == SDL_PIXELFORMAT_RGB24)) {
        Bitmap out(loaded->w, loaded->h);
        bool alpha = loaded->format->format == SDL_PIXELFORMAT_RGBA32;
        const int step = alpha ? 4 : 3;
        for (int y = 0; y < loaded->h; ++y) {
            // Rows are reached through pitch because a surface may pad them: three RGB pixels hold
            // 9 bytes but may take 12. The bytes 10 20 30 of an RGB pixel become 0xFF102030.
            const uint8_t* q =
                static_cast<const uint8_t*>(loaded->pixels) + static_cast<size_t>(y) * loaded->pitch;
            uint32_t* row = out.data() + static_cast<size_t>(y) * loaded->w;
            for (int x = 0; x < loaded->w; ++x, q += step)
                row[x] = (alpha ? uint32_t(q[3]) << 24 : 0xFF000000u) | uint32_t(q[0]) << 16 |
                         uint32_t(q[1]) << 8 | q[2];
        }
        return out;
    }
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_HasColorKey(loaded.get())) {
        Bitmap out(loaded->w, loaded->h);
        if (SDL_MUSTLOCK(loaded.get())) SDL_LockSurface(loaded.get());
        int rc = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                                   loaded->pitch, SDL_PIXELFORMAT_ARGB8888, out.data(), loaded->w * 4);
        if (SDL_MUSTLOCK(loaded.get())) SDL_UnlockSurface(loaded.get());
        if (rc == 0) {
            // The top byte is forced to opaque for a format without alpha, so the result does not
            // depend on what the conversion puts there. When the conversion fails, this bitmap is
            // dropped and the surface conversion below is tried.
            if (!SDL_ISPIXELFORMAT_ALPHA(loaded->format->format))
                for (uint32_t& p : std::span<uint32_t>(out.data(), out.pixels().size())) p |= 0xFF000000u;
            return out;
        }
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) throw ImageCodecError(std::string("[ImageCodec] cannot convert the image: ") + SDL_GetError());

    Bitmap out(argb->w, argb->h);
    if (SDL_MUSTLOCK(argb.get())) SDL_LockSurface(argb.get());
    // Copied row by row, since the surface's pitch may be larger than the bitmap's, which has no
    // gap between rows.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * argb->w,
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    return out;
}

std::vector<uint8_t> ImageCodec::encodePng(const Bitmap& bitmap) {
    SurfacePtr surface = surfaceOf(bitmap);
    ensureInit();
    std::vector<uint8_t> out;
    SDL_RWops* rw = vectorWriter(&out);
    if (!rw) throw ImageCodecError(std::string("[ImageCodec] ") + SDL_GetError());
    // The final 1 hands rw over to SDL_image, which closes it through the close callback; the
    // bytes remain in out.
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0)
        throw ImageCodecError(std::string("[ImageCodec] cannot encode PNG: ") + IMG_GetError());
    return out;
}

void ImageCodec::writePng(const Bitmap& bitmap, const std::string& path) {
    // The surface is made before the file is opened, so an empty bitmap throws without truncating
    // a file already at path.
    SurfacePtr surface = surfaceOf(bitmap);
    ensureInit();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "wb");
    if (!rw) throw ImageCodecError("[ImageCodec] cannot open " + path + ": " + SDL_GetError());
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0)
        throw ImageCodecError("[ImageCodec] cannot write " + path + ": " + IMG_GetError());
}

}  // namespace rt
