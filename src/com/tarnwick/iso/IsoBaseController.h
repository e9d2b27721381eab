// The small base of the engine's controllers: the engine they serve.
#pragma once

#include "com/tarnwick/core/IDisposable.h"
#include "runtime/events/EventDispatcher.h"

namespace tarnwick::iso {

class IsoEngine;

class IsoBaseController : public rt::EventDispatcher, public core::IDisposable {
public:
    explicit IsoBaseController(IsoEngine* engine = nullptr) : _engine(engine) {}
    void dispose() override {}

protected:
    IsoEngine* _engine;
};

}  // namespace tarnwick::iso
