/*
 * Turns a string into placed lines and then into pixels. `setLines` breaks the text at one given
 * size and measures each line; `layout` calls it, again at smaller sizes when auto-scale is on,
 * and then gives the lines their positions. `render` draws that layout into a bitmap of the box's
 * size and passes it through the outline and shadow filters, adding up their offsets. Both
 * measuring and drawing take the face and the spacing at the layout's final size, which keeps the
 * computed widths true for the drawn glyphs.
 */
#include "runtime/text/TextRasterizer.h"

#include <algorithm>

#include "runtime/render/DropShadowFilter.h"
#include "runtime/render/GlowFilter.h"
#include "runtime/text/Utf8.h"

namespace rt {

namespace {

// Keeps empty parts, so there is at least one: "" gives one empty line, "a\n" gives two lines, and
// "a  b" gives "a", "" and "b", from which the wrapping restores both blanks.
std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(sep, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// The spacing is given for the format's size; a text shrunk to fit its box tightens in proportion,
// so that a negative spacing never grows relative to the glyphs.
float spacingAt(const TextFormat& format, float size) {
    // A spacing of -2 at size 20 becomes -1 at size 10. The test avoids a division by zero.
    return format.size > 0 ? format.letterSpacing * size / format.size : format.letterSpacing;
}

}  // namespace

TextLayout TextRasterizer::setLines(std::string_view text, const TextFormat& format, float size, int boxWidth,
                                    bool breakWords) const {
    auto face = _fonts.face(format.font, size, format.bold, format.italic);
    float spacing = spacingAt(format, size);
    auto width = [&](const std::string& s) { return face->measure(s, spacing); };
    bool wrap = format.wordWrap && boxWidth > 0;

    TextLayout out;
    out.fontSize = size;
    out.lineHeight = face->lineHeight();
    std::string cleaned(text);
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), '\r'), cleaned.end());

    for (const std::string& paragraph : split(cleaned, '\n')) {
        if (!wrap) {
            out.lines.push_back({paragraph, 0, 0, width(paragraph)});
            continue;
        }
        std::string line;
        // An empty `line` is not enough to tell that nothing was placed: a leading blank yields an
        // empty first word, and the flag makes the next word join it with that blank kept.
        bool lineStarted = false;
        auto flush = [&] {
            out.lines.push_back({line, 0, 0, width(line)});
            line.clear();
            lineStarted = false;
        };
        for (const std::string& word : split(paragraph, ' ')) {
            std::string candidate = lineStarted ? line + " " + word : word;
            // The first word of a line is taken even if it is too wide; flushing instead would put
            // out an empty line before it.
            if (!lineStarted || width(candidate) <= boxWidth) {
                line = candidate;
                lineStarted = true;
            } else {
                flush();
                line = word;
                lineStarted = true;
            }
            // A word that alone is wider than the box is broken between characters.
            while (breakWords && width(line) > boxWidth && Utf8::length(line) > 1) {
                std::vector<char32_t> cps = Utf8::decode(line);
                // Starts at 1 so that each round uses up a character and the loop ends, even in a
                // box narrower than one glyph. With glyphs 20 wide and a box of 50, "abcdef" gives
                // "ab" and "cd", while "ef" stays as the current line, where the next word may
                // join it.
                size_t fit = 1;
                while (fit < cps.size() && width(Utf8::encode(std::vector<char32_t>(
                                               cps.begin(), cps.begin() + fit + 1))) <= boxWidth)
                    ++fit;
                line = Utf8::encode(std::vector<char32_t>(cps.begin(), cps.begin() + fit));
                flush();
                line = Utf8::encode(std::vector<char32_t>(cps.begin() + fit, cps.end()));
                lineStarted = true;
            }
        }
        flush();
    }
    for (const auto& l : out.lines) out.textWidth = std::max(out.textWidth, l.width);
    out.textHeight = static_cast<int>(out.lines.size()) * out.lineHeight;
    return out;
}

TextLayout TextRasterizer::layout(std::string_view text, const TextFormat& format, int boxWidth,
                                  int boxHeight) const {
    auto fitsBox = [&](const TextLayout& l) {
        return (boxWidth <= 0 || l.textWidth <= boxWidth) && (boxHeight <= 0 || l.textHeight <= boxHeight);
    };
    float size = std::max(format.size, 1.0f);
    // With auto-scale the first try leaves long words whole, so that a word too wide counts as not
    // fitting and causes shrinking rather than a break.
    TextLayout result = setLines(text, format, size, boxWidth, !format.autoScale);
    if (format.autoScale) {
        while (!fitsBox(result) && size > MIN_AUTO_SIZE) {
            // The last step is cut short to land on the minimum: 6.5 goes to 6, not 5.5. A format
            // already at or below the minimum skips the loop and keeps its size.
            size = std::max(size - 1.0f, MIN_AUTO_SIZE);
            result = setLines(text, format, size, boxWidth, false);
        }
        // Still too big at the smallest size: words may now be broken. The result can remain too
        // tall, which `fits` reports.
        if (!fitsBox(result)) result = setLines(text, format, size, boxWidth, true);
    }
    result.fits = fitsBox(result);

    int blockTop = 0;
    if (boxHeight > 0) {
        // Three lines of 20 in a box 100 high start at 20. A block taller than the box gets a
        // negative top, so centred text loses its first and last rows alike.
        if (format.vAlign == VAlign::Center) blockTop = (boxHeight - result.textHeight) / 2;
        if (format.vAlign == VAlign::Bottom) blockTop = boxHeight - result.textHeight;
    }
    // Without a box width the lines are aligned against the widest of them.
    int areaWidth = boxWidth > 0 ? boxWidth : result.textWidth;
    for (size_t i = 0; i < result.lines.size(); ++i) {
        auto& line = result.lines[i];
        line.y = blockTop + static_cast<int>(i) * result.lineHeight;
        if (format.hAlign == HAlign::Center) line.x = (areaWidth - line.width) / 2;
        if (format.hAlign == HAlign::Right) line.x = areaWidth - line.width;
    }
    return result;
}

RasterizedText TextRasterizer::render(std::string_view text, const TextFormat& format, int boxWidth,
                                      int boxHeight) const {
    RasterizedText out;
    out.layout = layout(text, format, boxWidth, boxHeight);
    int w = boxWidth > 0 ? boxWidth : out.layout.textWidth;
    int h = boxHeight > 0 ? boxHeight : out.layout.textHeight;
    // An empty text without a box measures 0 wide, so each side is raised to at least 1 pixel.
    Bitmap box(std::max(w, 1), std::max(h, 1));
    auto face = _fonts.face(format.font, out.layout.fontSize, format.bold, format.italic);
    for (const auto& line : out.layout.lines)
        face->draw(box, line.x, line.y, line.text, format.color, spacingAt(format, out.layout.fontSize));

    FragmentFilter::Result filtered{std::move(box), 0, 0};
    if (format.outline) {
        const TextOutline& o = *format.outline;
        auto next = GlowFilter(o.color, o.alpha, o.blur, o.strength).apply(filtered.bitmap);
        filtered = {std::move(next.bitmap), filtered.offsetX + next.offsetX, filtered.offsetY + next.offsetY};
    }
    // Runs on the outlined bitmap, so the shadow follows the outline too. The offsets add up: -4
    // from the glow and -3 from the shadow give -7, which puts the box's corner 7 pixels into the
    // final bitmap.
    if (format.shadow) {
        auto next = DropShadowFilter(*format.shadow).apply(filtered.bitmap);
        filtered = {std::move(next.bitmap), filtered.offsetX + next.offsetX, filtered.offsetY + next.offsetY};
    }
    out.bitmap = std::move(filtered.bitmap);
    out.offsetX = filtered.offsetX;
    out.offsetY = filtered.offsetY;
    return out;
}

TextRasterizer::Size TextRasterizer::measure(std::string_view text, const TextFormat& format,
                                             int maxWidth) const {
    TextFormat plain = format;
    plain.autoScale = false;
    // Measures at the format's own size, as shrinking happens only in `layout`. `maxWidth` has no
    // effect when the format's word wrap is off.
    TextLayout l = setLines(text, plain, std::max(format.size, 1.0f), maxWidth, true);
    return {l.textWidth, l.textHeight};
}

}  // namespace rt
