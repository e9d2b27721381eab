#include "support/ScreenLayout.h"

#include <algorithm>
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
            if (!clipped(r).empty()) out.texts.push_back({&object, r, order, group, onSheet});
        }
        return;
    }
    if (dynamic_cast<rt::Quad*>(&object)) {
        rt::Rect r = clipped(object.getBounds(&stage));
        if (!r.empty()) out.pictures.push_back({&object, r, order, group, onSheet});
    }
    if (touchable && object.hasEventListener(rt::TouchEvent::TOUCH)) {
        rt::Rect r = clipped(object.getBounds(&stage));
        // A sheet larger than the stage that the player drags (a scrolled map): what lies on it is
        // looked at where it shows.
        if (container && (r.width > out.stage.width + SLACK || r.height > out.stage.height + SLACK)) {
            clip = clip ? clip->intersection(out.stage) : out.stage;
            onSheet = true;
        } else if (!r.empty() && !onSheet) {
            out.controls.push_back({&object, r, order, group, onSheet});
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

}  // namespace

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
        if (!held)
            faults.push_back("text " + describe(field) + " " + rect(t.bounds) + " spills out of " +
                             describe(*panel->object) + " " + rect(panel->bounds));
    }
    // Texts of one screen printed over each other (a touch of descenders is let pass).
    for (size_t i = 0; i < seen.texts.size(); ++i)
        for (size_t j = i + 1; j < seen.texts.size(); ++j) {
            if (seen.texts[i].group != seen.texts[j].group) continue;
            rt::Rect common = seen.texts[i].bounds.intersection(seen.texts[j].bounds);
            if (area(common) > 0.1f * std::min(area(seen.texts[i].bounds), area(seen.texts[j].bounds)))
                faults.push_back("text " + describe(*seen.texts[i].object) + " " +
                                 rect(seen.texts[i].bounds) + " and " + describe(*seen.texts[j].object) +
                                 " " + rect(seen.texts[j].bounds) + " print over each other");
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
