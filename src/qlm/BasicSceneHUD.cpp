/*
 * Shows the names of the hidden-object groups being searched for in a strip with a title and a
 * close button. `_slots` holds the current groups and `refreshSlots` copies their names to the
 * text fields, so code that changes a slot calls it afterwards. Found objects are queued and
 * handled together on a later frame, which marks them found, moves completed slots on and
 * announces ANIMATIONS_COMPLETE. The slots hold plain pointers, so the groups must outlive their
 * display here.
 */
#include "qlm/BasicSceneHUD.h"

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/hog/HiddenObject.h"
#include "com/tarnwick/hog/HiddenObjectGroup.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/events/TouchEvent.h"

namespace qlm {

namespace {
constexpr float STRIP_HEIGHT = 90, SLOT_WIDTH = 150, CLOSE_SIZE = 56;
}

BasicSceneHUD::BasicSceneHUD(rt::Stage& stage, tarnwick::core::FrameTicker& ticker)
    : AnimMovieWrapper(std::make_shared<rt::Sprite>()),
      _stage(stage),
      _ticker(ticker),
      _strip(std::make_shared<rt::Sprite>()),
      _close(std::make_shared<rt::Sprite>()) {
    auto& root = static_cast<rt::Sprite&>(*asset());
    root.setName("sceneHud");
    // The floor of 1 keeps the sizes positive when the stage reports none yet.
    float w = static_cast<float>(std::max(stage.stageWidth(), 1));
    float h = static_cast<float>(std::max(stage.stageHeight(), 1));
    _strip->setName("topStrip");
    _strip->addChild(std::make_shared<rt::Quad>(w, STRIP_HEIGHT, 0x2B2340));
    // Despite its name the strip sits at the bottom edge: a stage height of 720 puts it at 630.
    _strip->setY(h - STRIP_HEIGHT);
    rt::TextFormat format;
    format.size = 18;
    for (int i = 0; i < SLOTS; ++i) {
        auto t = std::make_shared<rt::TextField>(SLOT_WIDTH, STRIP_HEIGHT / 2, "", format);
        t->setName("slot" + std::to_string(i));
        // Three slots to a row: slot 4 is in column 1, row 1, so x is 20 + 150 = 170 and y is 45.
        t->setX(20 + (i % 3) * SLOT_WIDTH);
        t->setY((i / 3) * STRIP_HEIGHT / 2);
        t->setTouchable(false);
        _strip->addChild(t);
        _slotTexts.push_back(t);
    }
    format.size = 24;
    format.bold = true;
    _title = std::make_shared<rt::TextField>(w / 3, STRIP_HEIGHT, "", format);
    _title->setName("title");
    _title->setX(w / 2);
    _title->setTouchable(false);
    _strip->addChild(_title);
    _close->setName(std::string(CLOSE_BUTTON));
    _close->addChild(std::make_shared<rt::Quad>(CLOSE_SIZE, CLOSE_SIZE, 0x9E3B3B));
    _close->setX(w - CLOSE_SIZE - 16);
    _close->setY((STRIP_HEIGHT - CLOSE_SIZE) / 2);
    _strip->addChild(_close);
    root.addChild(_strip);
    // Reacts to the end of a touch, so pressing the button does not close anything until release.
    _subs += _close->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) {
        if (static_cast<rt::TouchEvent&>(e).getTouch(_close.get(), rt::TouchPhase::Ended))
            dispatchEventWith(CLOSE);
    });
}

BasicSceneHUD::~BasicSceneHUD() {
    BasicSceneHUD::dispose();
}

void BasicSceneHUD::initializeDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups, int) {
    // Groups beyond the slot count are not shown, and slots without a group stay null.
    _slots.assign(SLOTS, nullptr);
    for (size_t i = 0; i < groups.size() && i < _slots.size(); ++i) _slots[i] = groups[i];
    refreshSlots();
}

// Replaces each shown group that is not in `keep` with the next new one; empty slots stay empty.
// With slots A, B, C, `keep` {B} and groups B, D, the result is D, B, empty.
void BasicSceneHUD::updateDisplay(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups, int,
                                  const tarnwick::hog::GroupSet& keep) {
    size_t next = 0;
    for (auto& slot : _slots) {
        if (!slot || keep.count(slot)) continue;
        while (next < groups.size() && keep.count(groups[next])) ++next;
        slot = next < groups.size() ? groups[next++] : nullptr;
    }
    refreshSlots();
}

void BasicSceneHUD::handleObjectFound(tarnwick::hog::HiddenObject* object,
                                      tarnwick::hog::HiddenObjectGroup* next) {
    if (!object) return;
    _inFlight.push_back({object, next});
    // Several finds before the frame share one subscription, and so one ANIMATIONS_COMPLETE.
    if (!_landing.active()) _landing = _ticker.onFrame([this] { land(); });
}

void BasicSceneHUD::land() {
    // Dropping the subscription first makes it fire once and lets a later find ask for a new
    // frame.
    _landing = {};
    while (!_inFlight.empty()) {
        // Copied and removed before use, so the entry stays valid if the queue changes during the
        // calls below.
        Find f = _inFlight.front();
        _inFlight.pop_front();
        // Marked before the loop asks whether the group is complete, so this find is already in
        // place by then.
        if (!f.object->found()) f.object->setFound(true);
        for (auto& slot : _slots)
            if (slot && slot->contains(f.object) && slot->complete()) slot = f.next;
    }
    refreshSlots();
    // Sent last, so listeners see the slots and texts already updated.
    dispatchEventWith(ANIMATIONS_COMPLETE);
}

void BasicSceneHUD::reset() {
    // Waiting finds are dropped unmarked, and no ANIMATIONS_COMPLETE follows for them.
    _inFlight.clear();
    _landing = {};
    _slots.assign(SLOTS, nullptr);
    refreshSlots();
}

void BasicSceneHUD::setTitle(const std::string& title) {
    if (_title) _title->setText(title);
}

void BasicSceneHUD::setSlotTextsVisible(bool visible) {
    for (auto& t : _slotTexts) t->setVisible(visible);
}

std::vector<std::string> BasicSceneHUD::slotTexts() const {
    std::vector<std::string> out;
    for (auto* g : _slots) out.push_back(g ? g->displayName() : "");
    return out;
}

void BasicSceneHUD::refreshSlots() {
    // The texts exist from construction but the slots only after `initializeDisplay`, hence the
    // bounds check.
    for (size_t i = 0; i < _slotTexts.size(); ++i)
        _slotTexts[i]->setText(i < _slots.size() && _slots[i] ? _slots[i]->displayName() : "");
}

void BasicSceneHUD::dispose() {
    _landing = {};
    _inFlight.clear();
    _slots.clear();
    AnimMovieWrapper::dispose();
}

}  // namespace qlm
