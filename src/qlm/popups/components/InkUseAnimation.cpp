/*
 * Runs the ink effect as a chain of juggler calls that share one Flight. play starts the burst and
 * queues a delayed step; that step asks for the target, starts the stream and adds the tween whose
 * completion cleans up and reports back. Both emitters may be null, and the chain still runs to
 * its end.
 */
#include "qlm/popups/components/InkUseAnimation.h"

#include <memory>

#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/hog/ScreenParticles.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups::components {

using tarnwick::ui::StageContext;

namespace {

// Kept alive by the callbacks that capture it, so no screen or caller has to hold the running
// effect.
struct Flight {
    std::shared_ptr<rt::particles::ParticleSystem> burst, stream;
    std::function<void()> done;
};

std::shared_ptr<rt::particles::ParticleSystem> emitter(const char* description, rt::Point at,
                                                       double seconds) {
    auto* stage = StageContext::stage();
    auto system = hog::ScreenParticles::make(description, InkUseAnimation::TEXTURE);
    // Null when the art is missing or there is no stage; callers then skip the visuals but keep
    // the timing.
    if (!system || !stage) return nullptr;
    system->setEmitterX(at.x);
    system->setEmitterY(at.y);
    stage->addChild(system);
    StageContext::juggler().add(system);
    system->start(seconds);
    return system;
}

// Does nothing on an empty pointer and clears the one it is given, so a second drop of the same
// emitter is harmless.
void drop(std::shared_ptr<rt::particles::ParticleSystem>& system) {
    if (!system) return;
    StageContext::juggler().remove(system.get());
    system->removeFromParent(true);
    system.reset();
}

}  // namespace

rt::Point InkUseAnimation::topCentreOf(const rt::DisplayObject& object) {
    rt::Rect b = object.getBounds(nullptr);
    return {b.x + b.width / 2, b.y};
}

std::optional<rt::Point> InkUseAnimation::centreOf(const rt::DisplayObject* object) {
    // A detached object counts as gone, which play answers with its fallback point.
    if (!object || !object->stage()) return std::nullopt;
    rt::Rect b = object->getBounds(nullptr);
    return rt::Point{b.x + b.width / 2, b.y + b.height / 2};
}

void InkUseAnimation::play(rt::Point from, std::function<std::optional<rt::Point>()> target,
                           std::function<void()> done) {
    tarnwick::sound::SoundManager::instance().playSfx(SOUND);
    auto flight = std::make_shared<Flight>();
    flight->done = std::move(done);
    auto& juggler = StageContext::juggler();
    flight->burst = emitter(BURST, from, BURST_SECONDS);
    if (auto burst = flight->burst) {
        auto fade = std::make_shared<rt::Tween>(burst, BURST_SECONDS);
        // The fade waits until emission stops, so it covers 0.5 s to 1.0 s and overlaps the first
        // half of the stream's flight.
        fade->setDelay(BURST_SECONDS);
        fade->animate(burst.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0);
        fade->setOnComplete([flight] { drop(flight->burst); });
        juggler.add(fade);
    }
    juggler.delayCall(
        [flight, from, target = std::move(target)] {
            std::optional<rt::Point> well = target ? target() : std::nullopt;
            rt::Point to = well.value_or(rt::Point{StageContext::stageWidth() / 2, 0});
            flight->stream = emitter(STREAM, from, FLIGHT_SECONDS);
            // Made without a display object, so it runs its full second even when there is no
            // stream, and done still comes at 0.5 + 1.0 = 1.5 s.
            auto travel = std::make_shared<rt::Tween>(FLIGHT_SECONDS);
            if (auto stream = flight->stream) {
                travel->animate([stream] { return static_cast<float>(stream->emitterX()); },
                                [stream](float v) { stream->setEmitterX(v); }, to.x);
                travel->animate([stream] { return static_cast<float>(stream->emitterY()); },
                                [stream](float v) { stream->setEmitterY(v); }, to.y);
                travel->animate([stream] { return stream->alpha(); },
                                [stream](float v) { stream->setAlpha(v); }, 0);
            }
            travel->setOnComplete([flight] {
                drop(flight->stream);
                drop(flight->burst);
                // Moved out before the call, so the flight no longer holds the callback while it
                // runs.
                if (auto done = std::move(flight->done)) done();
            });
            StageContext::juggler().add(travel);
        },
        BURST_SECONDS);
}

}  // namespace qlm::popups::components
