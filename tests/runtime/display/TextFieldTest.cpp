/*
 * Tests a text field through the texture and quad it leaves in a recording back end and through
 * the sizes it reports. Rendering turns the text into a bitmap and draws that as one quad; the
 * bitmap is reused until the text, its format or the box changes, and rasterizeCount shows how
 * often it was made.
 */
#include "runtime/display/TextField.h"

#include <gtest/gtest.h>

#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "runtime/render/RecordingBackend.h"

namespace rt {
namespace {

// Each test gets a fresh stage with one 200 x 60 field at the origin, so box and stage coordinates
// agree until a test moves or scales the field.
class TextFieldTest : public ::testing::Test {
protected:
    TextFieldTest() {
        field = std::make_shared<TextField>(200, 60, "Hello", format());
        field->setName("label");
        stage.addChild(field);
    }
    static TextFormat format() {
        TextFormat f;
        f.size = 20;
        return f;
    }
    void frame() { stage.render(backend); }

    RecordingBackend backend;  // before the stage: its painter holds on to the back end
    Stage stage{400, 300};
    std::shared_ptr<TextField> field;
};

TEST_F(TextFieldTest, DrawsOneTexturedQuadOfTheRasterAtItsOffset) {
    frame();
    auto quads = backend.quadsOf("label");
    ASSERT_EQ(quads.size(), 1u);
    const RasterizedText& raster = field->raster();
    auto size = backend.textureSize(quads[0].textureId);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->first, raster.bitmap.width());
    EXPECT_EQ(size->second, raster.bitmap.height());
    // The quad spans the full width of the box, 0 to 200, and not just the glyphs.
    EXPECT_FLOAT_EQ(quads[0].vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].vertices[3].x, 200.0f);

    field->setOutline(TextOutline::forSize(20));
    frame();
    quads = backend.quadsOf("label");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_LT(quads[0].vertices[0].x, 0.0f) << "the outline reaches out of the box";
}

TEST_F(TextFieldTest, RedrawsOnlyWhenTextFormatOrSizeChange) {
    struct Step {
        const char* name;
        std::function<void(TextField&)> change;
        bool redraws;
    };
    // The steps act on one field and their changes pile up, so order matters: "the same text" must
    // run while the text is still "Hello".
    const Step steps[] = {
        {"moving", [](TextField& f) { f.setPosition(30, 40); }, false},
        {"fading and scaling", [](TextField& f) { f.setAlpha(0.5f), f.setScale(2); }, false},
        {"the same text", [](TextField& f) { f.setText("Hello"); }, false},
        {"new text", [](TextField& f) { f.setText("World"); }, true},
        {"font size", [](TextField& f) { f.setFontSize(24); }, true},
        {"colour", [](TextField& f) { f.setColor(0xFFFFAA); }, true},
        {"box size", [](TextField& f) { f.setSize(220, 60); }, true},
        {"alignment", [](TextField& f) { f.setVAlign(VAlign::Bottom); }, true},
        {"shadow", [](TextField& f) { f.setShadow(TextFormat::softShadow()); }, true},
    };
    frame();
    int count = field->rasterizeCount();
    EXPECT_EQ(count, 1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*field);
        // The second frame shows that a change costs one redraw at most and that the new bitmap is
        // then reused.
        frame();
        frame();
        EXPECT_EQ(field->rasterizeCount(), count + (step.redraws ? 1 : 0));
        count = field->rasterizeCount();
    }
}

TEST_F(TextFieldTest, NeverTakesTouches) {
    auto under = std::make_shared<Quad>(400, 300);
    under->setName("under");
    // Index 0 puts the quad behind the field, so a field that took touches would win at (20, 20).
    stage.addChildAt(under, 0);
    EXPECT_EQ(stage.hitTest({20, 20}), under.get());
    stage.removeChild(under);
    EXPECT_EQ(stage.hitTest({20, 20}), &stage) << "with nothing else there the stage takes the touch";
    field->setTouchable(true);
    EXPECT_EQ(stage.hitTest({20, 20}), &stage);
}

TEST_F(TextFieldTest, BoundsAreTheBoxAndTheBoxSettersDoNotScale) {
    field->setPosition(10, 5);
    Rect b = field->getBounds(&stage);
    EXPECT_FLOAT_EQ(b.x, 10);
    EXPECT_FLOAT_EQ(b.width, 200);
    EXPECT_FLOAT_EQ(b.height, 60);
    field->setWidth(250);
    EXPECT_FLOAT_EQ(field->boxWidth(), 250);
    EXPECT_FLOAT_EQ(field->scaleX(), 1);
    // The static type picks the method: the one in TextField resizes the box, the one in
    // DisplayObject sets scaleX to 500 / 250 = 2.
    static_cast<DisplayObject&>(*field).setWidth(500);
    EXPECT_FLOAT_EQ(field->scaleX(), 2) << "through the base class width scales";

    Rect text = field->textBounds();
    EXPECT_GT(text.width, 0);
    // Text bounds are in the field's own space, so the centre is half the box width, 250 / 2 =
    // 125, despite the scale of 2.
    EXPECT_NEAR(text.x + text.width / 2, 125, 1) << "centred text";
}

TEST_F(TextFieldTest, AutoScaleReportsTheSizeUsed) {
    field->setText("This message is far too long for its little box");
    field->setAutoScale(true);
    // The reduced size can be read without rendering a frame first.
    EXPECT_LT(field->usedFontSize(), 20);
    Rect text = field->textBounds();
    EXPECT_LE(text.width, 200);
    EXPECT_LE(text.height, 60);
    field->setAutoScale(false);
    EXPECT_EQ(field->usedFontSize(), 20);
}

TEST_F(TextFieldTest, MeasuresItsTextForBoxesThatGrowToFit) {
    field->setText("A longer explanation that needs several lines");
    auto oneLine = field->measureText();
    // Without a width the text is measured on one line; with 150 it wraps and gets narrower but
    // taller.
    auto wrapped = field->measureText(150);
    EXPECT_GT(oneLine.width, 150);
    EXPECT_LE(wrapped.width, 150);
    EXPECT_GT(wrapped.height, oneLine.height);
    field->setSize(static_cast<float>(wrapped.width + 10), static_cast<float>(wrapped.height + 50));
    EXPECT_TRUE(field->textBounds().height <= field->boxHeight());
}

TEST_F(TextFieldTest, EmptyTextDrawsNothing) {
    // The text is replaced before the first frame, so a count of 0 means that empty text is not
    // rasterized at all.
    field->setText("");
    frame();
    EXPECT_TRUE(backend.quadsOf("label").empty());
    EXPECT_EQ(field->rasterizeCount(), 0);
}

}  // namespace
}  // namespace rt
