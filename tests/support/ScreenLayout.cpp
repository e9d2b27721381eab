#include "support/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/TextField.h"
#include "runtime/events/TouchEvent.h"

namespace qlmtest {

namespace {

// Slack for rounding and anti-aliased edges, in stage pixels.
constexpr float SLACK = 2;

struct Seen {
    rt::DisplayObject* object;
    rt::Rect bounds;  // stage space, clipped
    int order;        // drawing order
    int group;        // the screen or popup it belongs to
    bool onSheet;     // on a sheet the player drags: seen only in part
    rt::Rect shown;   // texts: the part of the bounds left by the clips
};

struct Walk {
    std::vector<Seen> pictures, controls, texts;
    int order = 0;
    rt::Rect stage;
};

bool inside(const rt::Rect& inner, const rt::Rect& outer) {
    return inner.left() >= outer.left() - SLACK && inner.top() >= outer.top() - SLACK &&
           inner.right() <= outer.right() + SLACK && inner.bottom() <= outer.bottom() + SLACK;
}

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The stage bounds of the text's drawn pixels (outline and shadow included).
rt::Rect textRect(rt::TextField& text, const rt::Stage& stage) {
    const rt::RasterizedText& raster = text.raster();
    const rt::Bitmap& bitmap = raster.bitmap;
    int left = bitmap.width(), top = bitmap.height(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if ((bitmap.getPixel(x, y) >> 24) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    rt::Rect local{static_cast<float>(left + raster.offsetX), static_cast<float>(top + raster.offsetY),
                   static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1)};
    rt::Point corners[4] = {{local.left(), local.top()},
                            {local.right(), local.top()},
                            {local.left(), local.bottom()},
                            {local.right(), local.bottom()}};
    rt::Matrix m = text.getTransformationMatrix(&stage);
    for (auto& p : corners) p = m.transformPoint(p);
    return rt::Rect::bounding(corners, 4);
}

// Depth 0 is the stage; the objects at depth 2 (the screens and popups on the stage's layer) start
// the groups.
void walk(rt::DisplayObject& object, const rt::Stage& stage, bool touchable, std::optional<rt::Rect> clip,
          int depth, int group, float alpha, bool onSheet, Walk& out) {
    alpha *= object.alpha();
    // Hidden, or fading in or out.
    if (!object.visible() || alpha < 0.3f) return;
    touchable = touchable && object.touchable();
    auto* container = dynamic_cast<rt::DisplayObjectContainer*>(&object);
    if (container && container->clipRect())
        clip = clip ? clip->intersection(*container->clipRect()) : *container->clipRect();
    auto clipped = [&](rt::Rect r) { return clip ? r.intersection(*clip) : r; };
    int order = out.order++;
    if (depth <= 2) group = order;
    if (auto* text = dynamic_cast<rt::TextField*>(&object)) {
        if (!blank(text->text())) {
            rt::Rect r = textRect(*text, stage);
            if (!clipped(r).empty()) out.texts.push_back({&object, r, order, group, onSheet, clipped(r)});
        }
        return;
    }
    if (dynamic_cast<rt::Quad*>(&object)) {
        rt::Rect r = clipped(object.getBounds(&stage));
        if (!r.empty()) out.pictures.push_back({&object, r, order, group, onSheet, r});
    }
    if (touchable && object.hasEventListener(rt::TouchEvent::TOUCH)) {
        rt::Rect r = clipped(object.getBounds(&stage));
        // A sheet larger than the stage that the player drags (a scrolled map): what lies on it is
        // looked at where it shows.
        if (container && (r.width > out.stage.width + SLACK || r.height > out.stage.height + SLACK)) {
            clip = clip ? clip->intersection(out.stage) : out.stage;
            onSheet = true;
        } else if (!r.empty() && !onSheet) {
            out.controls.push_back({&object, r, order, group, onSheet, r});
        }
    }
    if (container)
        for (int i = 0; i < container->numChildren(); ++i)
            walk(*container->getChildAt(i), stage, touchable, clip, depth + 1, group, alpha, onSheet, out);
}

Walk walkStage(rt::Stage& stage) {
    Walk seen;
    seen.stage = {0, 0, static_cast<float>(stage.stageWidth()), static_cast<float>(stage.stageHeight())};
    walk(stage, stage, true, std::nullopt, 0, 0, 1, false, seen);
    return seen;
}

// A text cut at its box's sides or below its box's last full line.
bool cutByItsBox(rt::TextField& field) {
    const rt::TextLayout& layout = field.raster().layout;
    if (layout.textWidth > field.boxWidth() + SLACK) return true;
    if (layout.lines.size() < 2) return false;
    return layout.lines.back().y + layout.lineHeight * 0.8f > field.boxHeight() + SLACK;
}

bool holds(const rt::DisplayObject& outer, const rt::DisplayObject& inner) {
    for (const rt::DisplayObject* o = inner.parent(); o; o = o->parent())
        if (o == &outer) return true;
    return false;
}

std::string describe(const rt::DisplayObject& object) {
    std::string path;
    for (const rt::DisplayObject* o = &object; o && o->parent(); o = o->parent()) {
        std::string name = o->name().empty() ? "?" : o->name();
        path = path.empty() ? name : name + "/" + path;
    }
    if (auto* text = dynamic_cast<const rt::TextField*>(&object)) path += " \"" + text->text() + "\"";
    return path;
}

std::string rect(const rt::Rect& r) {
    char line[96];
    std::snprintf(line, sizeof line, "(%.0f, %.0f %.0f x %.0f)", r.x, r.y, r.width, r.height);
    return line;
}

float area(const rt::Rect& r) {
    return r.empty() ? 0 : r.width * r.height;
}

// Whether a picture covers a stage point with colour (not a see-through part of a decoration).
// Pictures whose pixels are not kept count as covering.
bool opaqueAt(const rt::DisplayObject& picture, rt::Point point) {
    auto* image = dynamic_cast<const rt::Image*>(&picture);
    if (!image || !image->texture() || !image->texture()->bitmap()) return true;
    rt::Point local = image->globalToLocal(point);
    return (image->texture()->getPixel(local.x, local.y) >> 24) > 128;
}

// WCAG's relative luminance of a colour 0x..RRGGBB.
double luminance(uint32_t rgb) {
    auto channel = [](uint32_t c) {
        double v = static_cast<double>(c & 0xff) / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double contrastOfLuminances(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool closeTo(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    return d < 96;
}

// The pixels of `mask` (w x h) grown by `r` in every direction (a square).
std::vector<char> grown(const std::vector<char>& mask, int w, int h, int r) {
    std::vector<char> rows(mask.size()), out(mask.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int dx = -r; dx <= r && !rows[y * w + x]; ++dx)
                if (x + dx >= 0 && x + dx < w && mask[y * w + x + dx]) rows[y * w + x] = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int dy = -r; dy <= r && !out[y * w + x]; ++dy)
                if (y + dy >= 0 && y + dy < h && rows[(y + dy) * w + x]) out[y * w + x] = 1;
    return out;
}

std::string hex(uint32_t rgb) {
    char s[8];
    std::snprintf(s, sizeof s, "#%06x", rgb & 0xffffff);
    return s;
}

}  // namespace

double contrastRatio(uint32_t rgb1, uint32_t rgb2) {
    return contrastOfLuminances(luminance(rgb1), luminance(rgb2));
}

std::vector<std::string> contrastFaults(rt::Stage& stage, rt::SdlRenderBackend& backend) {
    Walk seen = walkStage(stage);
    stage.render(backend);
    const rt::Bitmap shot = backend.readPixels();
    // The picture may be drawn at another size than the stage's.
    const float toShotX = static_cast<float>(shot.width()) / seen.stage.width;
    const float toShotY = static_cast<float>(shot.height()) / seen.stage.height;
    std::vector<std::string> faults;
    for (const Seen& t : seen.texts) {
        // A text under a later screen or popup (or its shade) is not what the player reads.
        rt::Point middle{t.bounds.x + t.bounds.width / 2, t.bounds.y + t.bounds.height / 2};
        if (std::any_of(seen.pictures.begin(), seen.pictures.end(), [&](const Seen& p) {
                return p.group != t.group && p.order > t.order && p.bounds.contains(middle) &&
                       opaqueAt(*p.object, middle);
            }))
            continue;
        auto& field = static_cast<rt::TextField&>(*t.object);
        const rt::RasterizedText& raster = field.raster();
        const uint32_t fill = field.color() & 0xffffff;
        const rt::Matrix m = field.getTransformationMatrix(&stage);
        const double scale =
            std::sqrt(std::abs(static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c));
        if (scale <= 0) continue;
        // The letters: the raster's solid pixels of the text's own colour (not its outline or shadow).
        const int far = std::max(2, static_cast<int>(std::ceil(2 / scale)));
        const int w = raster.bitmap.width() + 2 * far, h = raster.bitmap.height() + 2 * far;
        std::vector<char> letters(static_cast<size_t>(w) * h);
        int count = 0;
        for (int y = 0; y < raster.bitmap.height(); ++y)
            for (int x = 0; x < raster.bitmap.width(); ++x) {
                uint32_t p = raster.bitmap.getPixel(x, y);
                if ((p >> 24) >= 192 && closeTo(p, fill)) {
                    letters[(y + far) * w + x + far] = 1;
                    ++count;
                }
            }
        // Pictures of characters (emoji) and specks are not body text.
        if (count < 12) continue;
        // What the player sees in a ring around the letters, as the median luminance: right at their
        // edge (an outline) and a little further out (past the smoothed edge, the panel). The better
        // of the two is what the letters are read against.
        auto ringAt = [&](int d) {
            std::vector<char> inner = grown(letters, w, h, d - 1), outer = grown(letters, w, h, d);
            std::vector<double> seenThere;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!outer[y * w + x] || inner[y * w + x]) continue;
                    rt::Point p = m.transformPoint({static_cast<float>(x - far + raster.offsetX) + 0.5f,
                                                    static_cast<float>(y - far + raster.offsetY) + 0.5f});
                    int sx = static_cast<int>(std::floor(p.x * toShotX));
                    int sy = static_cast<int>(std::floor(p.y * toShotY));
                    if (sx >= 0 && sy >= 0 && sx < shot.width() && sy < shot.height())
                        seenThere.push_back(luminance(shot.getPixel(sx, sy)));
                }
            if (seenThere.empty()) return 1.0;
            auto mid = seenThere.begin() + static_cast<std::ptrdiff_t>(seenThere.size() / 2);
            std::nth_element(seenThere.begin(), mid, seenThere.end());
            return contrastOfLuminances(luminance(fill), *mid);
        };
        const int near = std::max(1, static_cast<int>(std::ceil(1 / scale)));
        const double ratio = std::max(ringAt(near), ringAt(far));
        const double drawnSize = field.usedFontSize() * scale;
        const bool large = drawnSize >= 24 || (field.format().bold && drawnSize >= 18.66);
        const double needed = large ? 3.0 : 4.5;
        if (ratio < needed) {
            char line[160];
            std::snprintf(line, sizeof line,
                          " %s is hard to read: %.1f:1 against what lies around it (needs %.1f:1)",
                          hex(fill).c_str(), ratio, needed);
            faults.push_back("text " + describe(field) + " " + rect(t.bounds) + line);
        }
    }
    return faults;
}

std::vector<std::string> layoutFaults(rt::Stage& stage) {
    Walk seen = walkStage(stage);
    const rt::Rect all = seen.stage;
    std::vector<std::string> faults;
    for (const Seen& c : seen.controls)
        // A shade that catches every touch over the whole stage is no control out of place.
        if (!inside(c.bounds, all) && !inside(all, c.bounds))
            faults.push_back("control " + describe(*c.object) + " " + rect(c.bounds) + " leaves the stage");
    for (const Seen& t : seen.texts) {
        auto& field = static_cast<rt::TextField&>(*t.object);
        if (!t.onSheet && !inside(t.bounds, all)) {
            faults.push_back("text " + describe(field) + " " + rect(t.bounds) + " leaves the stage");
            continue;
        }
        if (cutByItsBox(field))
            faults.push_back("text " + describe(field) + " " + rect(t.bounds) + " spills out of its box");
        // The picture it is printed on: the smallest one drawn before it under its middle, or one
        // close to that in size that holds it (a bar's frame around its partial fill).
        const Seen* panel = nullptr;
        rt::Point middle{t.bounds.x + t.bounds.width / 2, t.bounds.y + t.bounds.height / 2};
        auto under = [&](const Seen& p) {
            return p.group == t.group && p.order < t.order && p.bounds.contains(middle) &&
                   area(p.bounds) >= area(t.bounds) && !inside(all, p.bounds) && opaqueAt(*p.object, middle);
        };
        for (const Seen& p : seen.pictures)
            if (under(p) && (!panel || area(p.bounds) < area(panel->bounds))) panel = &p;
        bool held = !panel;
        for (const Seen& p : seen.pictures)
            if (panel && under(p) && area(p.bounds) <= 3 * area(panel->bounds) && inside(t.bounds, p.bounds))
                held = true;
        if (!held) {
            faults.push_back("text " + describe(field) + " " + rect(t.bounds) + " spills out of " +
                             describe(*panel->object) + " " + rect(panel->bounds));
            continue;
        }
        // A text that stands half on a button beside it (or its own) and half off it: its middle may
        // lie on either side of the edge, so the button need not be the picture it is printed on.
        for (const Seen& c : seen.controls) {
            if (c.group != t.group || c.order >= t.order || area(c.bounds) < area(t.bounds)) continue;
            if (c.object->parent() != field.parent() && !holds(*c.object, field)) continue;
            float on = area(t.shown.intersection(c.bounds)) / std::max(area(t.shown), 1.0f);
            if (on > 0.2f && on < 0.9f) {
                faults.push_back("text " + describe(field) + " " + rect(t.bounds) +
                                 " stands across the edge of " + describe(*c.object) + " " + rect(c.bounds));
                break;
            }
        }
    }
    // Texts of one screen printed over each other (a touch of descenders is let pass).
    for (size_t i = 0; i < seen.texts.size(); ++i)
        for (size_t j = i + 1; j < seen.texts.size(); ++j) {
            if (seen.texts[i].group != seen.texts[j].group) continue;
            rt::Rect common = seen.texts[i].shown.intersection(seen.texts[j].shown);
            if (area(common) > 0.1f * std::min(area(seen.texts[i].shown), area(seen.texts[j].shown)))
                faults.push_back("text " + describe(*seen.texts[i].object) + " " + rect(seen.texts[i].shown) +
                                 " and " + describe(*seen.texts[j].object) + " " + rect(seen.texts[j].shown) +
                                 " print over each other");
        }
    return faults;
}

rt::Rect drawnBounds(rt::Stage& stage) {
    Walk seen = walkStage(stage);
    const rt::Rect all = seen.stage;
    rt::Rect drawn;
    for (const auto* list : {&seen.pictures, &seen.texts})
        for (const Seen& s : *list)
            if (!inside(all, s.bounds)) drawn = drawn.empty() ? s.bounds : drawn.united(s.bounds);
    return drawn.intersection(all);
}

}  // namespace qlmtest
