/*
 * Builds the face from a box and a label, hangs it on the overlay and positions it from the
 * stage's current size. The frame and touch listeners live in `_subs`; onDispose drops them and
 * forgets the stage, after which place does nothing.
 */
#include "qlm/debug/CheatButton.h"

#include "com/tarnwick/debug/Console.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/TouchEvent.h"

namespace qlm::debug {

namespace {

std::shared_ptr<rt::Sprite> makeFace() {
    auto face = std::make_shared<rt::Sprite>();
    face->setName("cheatButton");
    auto box = std::make_shared<rt::Quad>(CheatButton::WIDTH, CheatButton::HEIGHT, 0x333333);
    box->setAlpha(0.8f);
    face->addChild(box);
    rt::TextFormat f;
    f.font = "PT Serif";
    f.size = CheatButton::FONT_SIZE;
    f.bold = true;
    f.color = 0xFFFFFF;
    f.wordWrap = false;
    auto label =
        std::make_shared<rt::TextField>(CheatButton::WIDTH, CheatButton::HEIGHT, CheatButton::LABEL, f);
    label->setName("label");
    // Touches pass through the label to the box, and the handler looks for them on the whole face.
    label->setTouchable(false);
    face->addChild(label);
    return face;
}

}  // namespace

CheatButton::CheatButton(rt::Stage& stage) : AnimMovieWrapper(makeFace()), _stage(&stage) {
    stage.nativeOverlay().addChild(asset());
    place();
    // Placed again each frame, after whatever resized the stage.
    _subs += asset()->addEventListener(rt::Event::ENTER_FRAME, [this](rt::Event&) { place(); });
    // A raw pointer, since a shared one captured by the face's own listener would keep the face
    // alive through itself.
    rt::DisplayObject* face = asset().get();
    _subs += asset()->addEventListener(rt::TouchEvent::TOUCH, [face](rt::Event& e) {
        auto& touch = static_cast<rt::TouchEvent&>(e);
        if (touch.getTouch(face, rt::TouchPhase::Ended)) tarnwick::debug::Console::instance().toggleConsole();
    });
}

CheatButton::~CheatButton() {
    // Called here because a virtual call from the base destructor would no longer reach this
    // class's onDispose.
    dispose();
}

void CheatButton::place() {
    if (!_stage || !asset()) return;
    // On a 1024 x 768 stage the top left corner lands at (904, 728).
    asset()->setPosition(static_cast<float>(_stage->stageWidth()) - WIDTH,
                         static_cast<float>(_stage->stageHeight()) - HEIGHT);
}

void CheatButton::onDispose() {
    _subs.clear();
    _stage = nullptr;
}

}  // namespace qlm::debug
