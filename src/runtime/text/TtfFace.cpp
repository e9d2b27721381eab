/*
 * Measures and draws runs of UTF-8 text with one SDL_ttf font, opened in the constructor and
 * closed in the destructor. SDL_ttf renders a run to a surface, which `blit` composites into the
 * target bitmap, clipping at its edges. Unspaced text is rendered in one piece; spaced text is
 * placed glyph by glyph from the widths of its prefixes. `measure` and `draw` have to treat
 * spacing alike, since callers align lines by the measured width.
 */
#include "runtime/text/TtfFace.h"

#include <SDL_ttf.h>

#include <cmath>
#include <stdexcept>

#include "runtime/render/PixelOps.h"
#include "runtime/text/Utf8.h"

namespace rt {

namespace {

void ensureTtf() {
    // SDL_ttf counts its initialisations, so it is started only when nothing else has done so.
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("[TtfFace] cannot start SDL_ttf: ") + TTF_GetError());
}

// Draws a rendered run over the target.
void blit(Bitmap& target, SDL_Surface* surface, int x, int y) {
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        // Rows are stepped by `pitch`, in bytes, because a surface row may be padded beyond its
        // width times four.
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(row) * argb->pitch);
        int ty = y + row;
        if (ty < 0 || ty >= target.height()) continue;
        for (int col = 0; col < argb->w; ++col) {
            uint32_t p = src[col];
            if ((p >> 24) == 0) continue;
            int tx = x + col;
            if (tx < 0 || tx >= target.width()) continue;
            target.setPixel(tx, ty, pixel::over(p, target.getPixel(tx, ty)));
        }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    // Frees only the converted copy; the surface passed in still belongs to the caller.
    if (argb != surface) SDL_FreeSurface(argb);
}

}  // namespace

TtfFace::TtfFace(const std::string& path, int pixelSize, bool syntheticBold, bool syntheticItalic)
    : _path(path), _size(std::max(pixelSize, 1)) {
    ensureTtf();
    _font = TTF_OpenFont(path.c_str(), _size);
    // A throw here skips the destructor, which is harmless as no font is open yet.
    if (!_font) throw std::runtime_error("[TtfFace] cannot open " + path + ": " + TTF_GetError());
    int style = TTF_STYLE_NORMAL;
    if (syntheticBold) style |= TTF_STYLE_BOLD;
    if (syntheticItalic) style |= TTF_STYLE_ITALIC;
    // Set before the first measurement, since a synthesised style can change the glyph widths.
    TTF_SetFontStyle(_font, style);
    TTF_SetFontHinting(_font, TTF_HINTING_LIGHT);
}

TtfFace::~TtfFace() {
    if (_font) TTF_CloseFont(_font);
}

int TtfFace::lineHeight() const {
    return TTF_FontLineSkip(_font);
}

int TtfFace::plainWidth(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    // SDL_ttf wants a terminated string, which a string_view does not promise, hence the copy.
    std::string text(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(_font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TtfFace::measure(std::string_view utf8, float letterSpacing) const {
    int width = plainWidth(utf8);
    if (letterSpacing != 0 && !utf8.empty()) {
        auto n = static_cast<float>(Utf8::length(utf8));
        // Spacing stands between characters, not after the last: four characters at 1.5 add 4.5,
        // rounded to 5. A strong negative spacing could push the sum below 0, so the result is
        // clamped.
        width += static_cast<int>(std::lround(letterSpacing * (n - 1)));
    }
    return std::max(width, 0);
}

void TtfFace::draw(Bitmap& target, int x, int y, std::string_view utf8, uint32_t rgb,
                   float letterSpacing) const {
    if (utf8.empty()) return;
    SDL_Color color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb),
                    255};
    if (letterSpacing == 0) {
        std::string text(utf8);
        SDL_Surface* s = TTF_RenderUTF8_Blended(_font, text.c_str(), color);
        if (!s) return;
        blit(target, s, x, y);
        SDL_FreeSurface(s);
        return;
    }
    // Spaced text goes glyph by glyph; each starts where the unspaced prefix ends plus the spacing.
    std::vector<char32_t> cps = Utf8::decode(utf8);
    std::vector<char32_t> prefix;
    for (size_t i = 0; i < cps.size(); ++i) {
        // The spacing is multiplied by the index and rounded once, so rounding errors do not pile
        // up along the line. In "AVA" with spacing 2 the last glyph starts at x plus the width of
        // "AV" plus 4.
        int gx =
            x + plainWidth(Utf8::encode(prefix)) + static_cast<int>(std::lround(letterSpacing * float(i)));
        // Added after `gx` is taken and before blanks are skipped: a glyph must not count its own
        // width, but a blank must still move what follows.
        prefix.push_back(cps[i]);
        if (cps[i] == U' ') continue;
        std::string glyph = Utf8::encode(cps[i]);
        SDL_Surface* s = TTF_RenderUTF8_Blended(_font, glyph.c_str(), color);
        if (!s) continue;
        blit(target, s, gx, y);
        SDL_FreeSurface(s);
    }
}

}  // namespace rt
