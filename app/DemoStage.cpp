/*
 * Builds a small scene in code and keeps it fitted and moving. The constructor draws four shapes
 * into one atlas, hangs a row of images, a title, a star and a button under a single root, then
 * calls layout and startTween. From there events drive it: a resize sets the stage's size and lays
 * out again, and each finished tween starts the next. The stage and its juggler are borrowed and
 * must outlive the object.
 */
#include "DemoStage.h"

#include <cmath>
#include <numbers>
#include <string>

#include "runtime/display/Image.h"
#include "runtime/display/Quad.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/render/ColorMatrixFilter.h"
#include "runtime/tween/Tween.h"

namespace quillmere {

namespace {

constexpr int CELL = 64;

// A filled shape in a CELL x CELL bitmap, with soft (two-pixel) edges.
rt::Bitmap shape(int kind, uint32_t rgb) {
    rt::Bitmap bmp(CELL, CELL);
    // Pixels run from 0 to 63, so the middle is 31.5; the radius of 29 leaves room for the soft
    // edge inside the cell.
    const float c = CELL / 2.0f - 0.5f, r = CELL / 2.0f - 3;
    for (int y = 0; y < CELL; ++y) {
        for (int x = 0; x < CELL; ++x) {
            float dx = x - c, dy = y - c;
            float d = 0;  // signed distance-like value: negative inside
            switch (kind) {
                case 0:
                    d = std::hypot(dx, dy) - r;
                    break;  // circle
                case 1:
                    d = std::max(std::abs(dx), std::abs(dy)) - r * 0.85f;
                    break;  // square
                case 2:
                    d = (std::abs(dx) + std::abs(dy)) - r;
                    break;  // diamond
                default: {  // five-pointed star
                    float a = std::atan2(dy, dx) + std::numbers::pi_v<float> / 2;
                    // Folds the angle into one of five equal sectors, so k is 1 at a sector's
                    // middle (a tip) and about 0.81 at its borders. The added 10 pi is 25 whole
                    // sectors: it keeps fmod's argument positive without turning the star.
                    float k = std::cos(
                        std::fmod(a + 10 * std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float> / 5) -
                        std::numbers::pi_v<float> / 5);
                    d = std::hypot(dx, dy) - r * (0.55f + 0.45f * std::pow(k, 8.0f));
                }
            }
            // Opaque from one pixel inside the outline (d = -1), half covered on it, clear from
            // one pixel outside (d = 1).
            float alpha = std::clamp(0.5f - d / 2, 0.0f, 1.0f);
            float shade = std::clamp(1.0f - (dx + dy) / (4 * r), 0.6f, 1.2f);
            auto ch = [&](int s) {
                // The cap keeps a brightened channel out of its neighbour's bits: 0xE0 is 224, and
                // 224 * 1.2 gives 268, stored as 255.
                return std::min(255u, static_cast<uint32_t>(float((rgb >> s) & 0xFF) * shade)) << s;
            };
            bmp.setPixel(x, y, (static_cast<uint32_t>(alpha * 255) << 24) | ch(16) | ch(8) | ch(0));
        }
    }
    return bmp;
}

std::shared_ptr<rt::TextureAtlas> makeAtlas() {
    const char* names[] = {"circle", "square", "diamond", "star"};
    // Names and colours share the index that shape takes as its kind, so the three orders must
    // agree; index 3, the star, is the switch's default.
    const uint32_t colors[] = {0xE04848, 0x48B060, 0x4878E0, 0xF0C030};
    rt::Bitmap sheet(4 * CELL, CELL);
    std::string xml = "<TextureAtlas imagePath=\"demo\">";
    for (int i = 0; i < 4; ++i) {
        rt::Bitmap cell = shape(i, colors[i]);
        for (int y = 0; y < CELL; ++y)
            for (int x = 0; x < CELL; ++x) sheet.setPixel(i * CELL + x, y, cell.getPixel(x, y));
        xml += "<SubTexture name=\"" + std::string(names[i]) + "\" x=\"" + std::to_string(i * CELL) +
               "\" y=\"0\" width=\"64\" height=\"64\"/>";
    }
    xml += "</TextureAtlas>";
    return std::make_shared<rt::TextureAtlas>(rt::Texture::fromBitmap(std::move(sheet)), xml);
}

}  // namespace

DemoStage::DemoStage(rt::Stage& stage) : _stage(stage) {
    _stage.setBackgroundColor(0x2A3442);
    _root = std::make_shared<rt::Sprite>();
    _stage.addChild(_root);

    auto atlas = makeAtlas();
    _row = std::make_shared<rt::Sprite>();
    for (const auto& name : atlas->getTextureNames()) {
        auto image = std::make_shared<rt::Image>(atlas->getTexture(name));
        image->setName(name);
        // The child count is read before the image is added, so it is the image's index: x is 0,
        // 88, 176, 264.
        image->setX(static_cast<float>(_row->numChildren()) * (CELL + 24));
        _row->addChild(image);
    }
    _root->addChild(_row);

    rt::TextFormat titleFormat;
    titleFormat.size = 56;
    titleFormat.bold = true;
    titleFormat.color = 0xFFFFAA;
    titleFormat.outline = rt::TextOutline::forSize(titleFormat.size);
    _title = std::make_shared<rt::TextField>(520, 90, "Quillmere", titleFormat);
    _root->addChild(_title);

    auto star = std::make_shared<rt::Image>(atlas->getTexture("star"));
    star->setPivotX(CELL / 2.0f);
    star->setPivotY(CELL / 2.0f);
    _mover = star;
    _root->addChild(_mover);

    _button = std::make_shared<rt::Sprite>();
    _button->setName("button");
    auto face = std::make_shared<rt::Quad>(220, 64, 0x8A5A32);
    face->setVertexColor(2, 0x5E3A1E);
    face->setVertexColor(3, 0x5E3A1E);
    _button->addChild(face);
    rt::TextFormat labelFormat;
    labelFormat.size = 26;
    labelFormat.shadow = rt::TextFormat::heavyShadow();
    _button->addChild(std::make_shared<rt::TextField>(220, 64, "Press me", labelFormat));
    _root->addChild(_button);

    // Lighter under the mouse, darker while pressed.
    auto* button = _button.get();
    // Began and Moved are tested first, so a press wins over a hover. The handler holds a plain
    // pointer and adds no owner to the button.
    _subs += _button->addEventListener(rt::TouchEvent::TOUCH, [button](rt::Event& e) {
        auto& touch = static_cast<rt::TouchEvent&>(e);
        if (touch.getTouch(button, rt::TouchPhase::Began) || touch.getTouch(button, rt::TouchPhase::Moved))
            button->setFilter(
                std::make_shared<rt::ColorMatrixFilter>(rt::ColorMatrixFilter::brightness(-25)));
        else if (touch.getTouch(button, rt::TouchPhase::Hover) ||
                 touch.getTouch(button, rt::TouchPhase::Ended))
            button->setFilter(std::make_shared<rt::ColorMatrixFilter>(rt::ColorMatrixFilter::brightness(15)));
        else
            button->setFilter(nullptr);
    });
    _subs += _stage.addEventListener(rt::Event::RESIZE, [this](rt::Event& e) {
        auto& resize = static_cast<rt::ResizeEvent&>(e);
        // The size must be set before layout, which reads it back from the stage.
        _stage.setStageSize(resize.width(), resize.height());
        _stage.setViewport({0, 0, static_cast<float>(resize.width()), static_cast<float>(resize.height())});
        layout();
    });
    layout();
    startTween();
}

// The tween's completion handler holds this object, so the tween must leave the juggler before the
// object goes.
DemoStage::~DemoStage() {
    _stage.juggler().removeTweens(_mover);
    _root->removeFromParent(true);
}

// The widths 520 and 220 repeat those the constructor gives the title and the button. The mover
// gets only its y here, because its x belongs to the tween.
void DemoStage::layout() {
    float w = static_cast<float>(_stage.stageWidth()), h = static_cast<float>(_stage.stageHeight());
    _title->setPosition((w - 520) / 2, h * 0.12f);
    _row->setPosition((w - _row->width()) / 2, h * 0.38f);
    _button->setPosition((w - 220) / 2, h * 0.75f);
    _mover->setY(h * 0.62f);
}

void DemoStage::startTween() {
    // Back and forth across the stage, turning, for ever.
    float w = static_cast<float>(_stage.stageWidth());
    auto* mover = _mover.get();
    bool right = mover->x() < w / 2;
    // An x of 0 is taken as not yet placed. With a width of 1000 the star starts at 200, goes to
    // 800, then back to 200.
    if (mover->x() == 0) mover->setX(w * 0.2f);
    auto tween = std::make_shared<rt::Tween>(_mover, 2.0, "ease-in-out");
    tween->animate(mover, &rt::DisplayObject::x, &rt::DisplayObject::setX, right ? w * 0.8f : w * 0.2f);
    tween->animate(mover, &rt::DisplayObject::rotation, &rt::DisplayObject::setRotation,
                   mover->rotation() + (right ? 1 : -1) * std::numbers::pi_v<float>);
    // The next leg reads the stage's width afresh, so a resize changes the path only once the
    // running leg ends.
    tween->setOnComplete([this] { startTween(); });
    _stage.juggler().add(tween);
}

}  // namespace quillmere
