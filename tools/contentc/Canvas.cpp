/*
 * Wraps a cairo image surface and its context, and turns the pixels into PNG or JPEG bytes, a
 * straight-alpha bitmap, a bounding box or a cropped copy. Drawing goes through the context, so
 * the methods that read pixel memory directly flush the surface first. cairo stores colour
 * multiplied by alpha, which png and bitmap divide out again. The PNG container is assembled here
 * on top of zlib, while JPEG goes through SDL_image into a growing string.
 */
#include "Canvas.h"

#include <zlib.h>

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace contentc {

// Sizes below 1 are raised to 1, so Canvas(0, 5) is 1 pixel wide. cairo reports failure through an
// object's status, and a context made on a failed surface carries that error, so one test covers
// both calls.
Canvas::Canvas(int width, int height) : _width(std::max(1, width)), _height(std::max(1, height)) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height);
    _cr = cairo_create(_surface);
    if (cairo_status(_cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("[Canvas] cannot create a surface");
}

Canvas::~Canvas() {
    if (_cr) cairo_destroy(_cr);
    if (_surface) cairo_surface_destroy(_surface);
}

// The source keeps its size but loses its handles, which its destructor then skips. A moved-from
// canvas may only be destroyed or assigned to.
Canvas::Canvas(Canvas&& other) noexcept
    : _width(other._width), _height(other._height), _surface(other._surface), _cr(other._cr) {
    other._surface = nullptr;
    other._cr = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this test, assigning a canvas to itself would destroy the handles it is about to
    // keep.
    if (this != &other) {
        if (_cr) cairo_destroy(_cr);
        if (_surface) cairo_surface_destroy(_surface);
        _width = other._width;
        _height = other._height;
        _surface = other._surface;
        _cr = other._cr;
        other._surface = nullptr;
        other._cr = nullptr;
    }
    return *this;
}

namespace {

// PNG integers put the most significant byte first whatever the machine's order: 258 becomes the
// bytes 0, 0, 1, 2.
void putBig32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 255);
}

// The length counts the data alone, while the checksum covers type and data together, hence the
// joined body. Four characters are read from `type`, so it must have at least that many.
void chunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBig32(out, static_cast<uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

// PNG of straight-alpha RGBA rows, each filtered with "Sub", deflated at a fast level: the content
// holds thousands of pictures and the default level made encoding most of the build's time.
std::string Canvas::png() const {
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    std::string raw;
    // One filter byte per row plus four bytes per pixel; the loop below fills exactly this much
    // through `at`.
    raw.resize(static_cast<size_t>(_height) * (1 + static_cast<size_t>(_width) * 4));
    char* at = raw.data();
    constexpr uint32_t HIGH = 0x80808080u;
    for (int y = 0; y < _height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        *at++ = 1;  // Sub
        // The Sub filter takes the pixel before the first one as zero, so prev restarts with each
        // row.
        uint32_t prev = 0;
        for (int x = 0; x < _width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Divides the colour by alpha, with a / 2 added to round to nearest: r = 64 at a = 128
            // gives (16320 + 64) / 128 = 128. Full alpha needs no division, and alpha 0 would
            // divide by zero.
            if (a != 255 && a != 0) {
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            // Bytes R, G, B, A in memory order, minus the pixel to the left byte by byte.
            uint32_t rgba = r | (g << 8) | (b << 16) | (a << 24);
            // Subtracts four bytes at once. Setting the high bit of each byte on the left and
            // clearing it on the right stops a borrow from reaching the next byte; the XOR then
            // puts the true high bit back. For 0x05 minus 0x07: 0x85 - 0x07 = 0x7E, and XOR with
            // 0x80 gives 0xFE, which is -2 modulo 256.
            uint32_t sub = ((rgba | HIGH) - (prev & ~HIGH)) ^ ((rgba ^ ~prev) & HIGH);
            // The filter bytes leave the pixels at unaligned offsets, so the word is copied
            // instead of being written through a uint32_t pointer.
            std::memcpy(at, &sub, 4);
            at += 4;
            prev = rgba;
        }
    }
    // compressBound gives the worst case; compress2 replaces packedSize with the real size, to
    // which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 2) != Z_OK)
        throw std::runtime_error("[Canvas] cannot compress PNG data");
    packed.resize(packedSize);
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBig32(header, static_cast<uint32_t>(_width));
    putBig32(header, static_cast<uint32_t>(_height));
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, adaptive filters, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

namespace {

Sint64 growSize(SDL_RWops*) {
    return -1;
}
// Answers position queries only: a zero offset from the current place or the end gives the bytes
// written so far. Real moves fail, because the string grows only at its end.
Sint64 growSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    if (whence == RW_SEEK_CUR && offset == 0) return static_cast<Sint64>(out->size());
    if (whence == RW_SEEK_END && offset == 0) return static_cast<Sint64>(out->size());
    return -1;
}
size_t growRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
// SDL expects the number of objects written here, not the number of bytes.
size_t growWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
int growClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::string Canvas::jpeg(int quality) const {
    cairo_surface_flush(_surface);
    // The SDL surface borrows cairo's pixels without copying them, so freeing it later leaves the
    // canvas intact.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(_surface), _width, _height, 32, cairo_image_surface_get_stride(_surface),
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) throw std::runtime_error(std::string("[Canvas] ") + SDL_GetError());
    std::string out;
    SDL_RWops* rw = SDL_AllocRW();
    rw->size = growSize;
    rw->seek = growSeek;
    rw->read = growRead;
    rw->write = growWrite;
    rw->close = growClose;
    rw->hidden.unknown.data1 = &out;
    // The 1 tells SDL_image to close rw, which ends in growClose, so rw is not freed here.
    int status = IMG_SaveJPG_RW(surface, rw, 1, quality);
    SDL_FreeSurface(surface);
    if (status != 0 || out.empty())
        throw std::runtime_error(std::string("[Canvas] cannot encode JPEG: ") + IMG_GetError());
    return out;
}

rt::Bitmap Canvas::bitmap() const {
    cairo_surface_flush(_surface);
    rt::Bitmap out(_width, _height);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    for (int y = 0; y < _height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) {
                out.setPixel(x, y, 0);
                continue;
            }
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            uint32_t r = un((p >> 16) & 255), g = un((p >> 8) & 255), b = un(p & 255);
            out.setPixel(x, y, (a << 24) | (r << 16) | (g << 8) | b);
        }
    }
    return out;
}

PixelBox Canvas::opaqueBox() const {
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    // The bounds start inverted, so the first hit sets all four, and a maxX still at -1 means no
    // hit. Hits from x = 3 to x = 7 give a width of 7 - 3 + 1 = 5.
    int minX = _width, minY = _height, maxX = -1, maxY = -1;
    for (int y = 0; y < _height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Canvas Canvas::copy(const PixelBox& box) const {
    Canvas out(box.width, box.height);
    // The negative offset brings the corner of the box to (0, 0). The SOURCE operator replaces
    // pixels, alpha included, and parts of the box outside this canvas come out transparent. OVER,
    // cairo's default, is put back for later drawing on the copy.
    cairo_set_source_surface(out.cr(), _surface, -box.x, -box.y);
    cairo_set_operator(out.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(out.cr());
    cairo_set_operator(out.cr(), CAIRO_OPERATOR_OVER);
    return out;
}

void Canvas::paste(const Canvas& other, int x, int y) {
    // The position is in pixels, so the caller's transform is dropped for the paint and restored
    // afterwards, together with its source. A clip or operator set by the caller still applies.
    cairo_save(_cr);
    cairo_identity_matrix(_cr);
    cairo_set_source_surface(_cr, other.surface(), x, y);
    cairo_paint(_cr);
    cairo_restore(_cr);
}

Rgba parseColor(const std::string& text) {
    auto hex = [&](size_t at) {
        return static_cast<double>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0;
    };
    if (text.size() != 7 && text.size() != 9)
        throw std::invalid_argument("colour must be #rrggbb or #rrggbbaa");
    // std::stoi stops quietly at a bad character and accepts a sign, so the digits are checked
    // before `hex` is used. "#ff8000" then gives 1, 128 / 255 = 0.502 and 0, with alpha 1.
    if (text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw std::invalid_argument("colour must be #rrggbb or #rrggbbaa");
    Rgba c{hex(1), hex(3), hex(5), 1};
    if (text.size() == 9) c.a = hex(7);
    return c;
}

void setSource(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

}  // namespace contentc
