#include "runtime/display/Rect.h"

#include <gtest/gtest.h>

#include "runtime/display/Quad.h"

namespace rt {
namespace {

// The rectangle (10, 20, 30, 40) and a 30 x 40 quad at (10, 20): the left and top edges are inside,
// the right and bottom ones are the first pixel outside, so a tap one pixel past an object misses it.
TEST(Rect, EdgePointsAreInsideOnTheLeftAndTopAndOutsideOnTheRightAndBottom) {
    const struct {
        const char* name;
        Point p;
        bool inside;
    } rows[] = {
        {"top left corner", {10, 20}, true},
        {"left edge", {10, 40}, true},
        {"top edge", {25, 20}, true},
        {"just inside the bottom right corner", {39.5f, 59.5f}, true},
        {"right edge", {40, 40}, false},
        {"bottom edge", {25, 60}, false},
        {"bottom right corner", {40, 60}, false},
        {"top right corner", {40, 20}, false},
        {"bottom left corner", {10, 60}, false},
        {"just left of the left edge", {9.5f, 40}, false},
        {"just above the top edge", {25, 19.5f}, false},
    };
    const Rect r{10, 20, 30, 40};
    Quad quad(30, 40);
    quad.setPosition(10, 20);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(r.contains(row.p), row.inside);
        Point local{row.p.x - quad.x(), row.p.y - quad.y()};
        EXPECT_EQ(quad.hitTest(local) == &quad, row.inside) << "the quad's hit test follows its bounds";
    }
    EXPECT_FALSE((Rect{10, 20, 0, 40}).contains(Point{10, 30})) << "an empty rectangle holds no point";
}

}  // namespace
}  // namespace rt
