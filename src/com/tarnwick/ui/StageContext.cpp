/*
 * Keeps the current stage as a plain pointer and falls back to a spare juggler and sizes of 0
 * without one. The stage is not owned, so it must be replaced through setStage before it is
 * destroyed.
 */
#include "com/tarnwick/ui/StageContext.h"

#include "com/tarnwick/core/SingletonRegistry.h"

namespace tarnwick::ui {

namespace {
rt::Stage*& current() {
    static rt::Stage* stage = nullptr;
    return stage;
}
rt::Juggler& spare() {
    static rt::Juggler juggler;
    return juggler;
}
}  // namespace

void StageContext::setStage(rt::Stage* stage) {
    core::SingletonRegistry::add("tarnwick::ui::StageContext", [] {
        current() = nullptr;
        spare().purge();
    });
    current() = stage;
}

rt::Stage* StageContext::stage() {
    return current();
}

// Chosen anew on each call: a tween added before the stage was set stays on the spare juggler.
rt::Juggler& StageContext::juggler() {
    return current() ? current()->juggler() : spare();
}

float StageContext::stageWidth() {
    return current() ? static_cast<float>(current()->stageWidth()) : 0.0f;
}

float StageContext::stageHeight() {
    return current() ? static_cast<float>(current()->stageHeight()) : 0.0f;
}

}  // namespace tarnwick::ui
