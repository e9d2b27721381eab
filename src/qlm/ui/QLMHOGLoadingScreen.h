// The scene panel of the loading screen, on the cover's child "LoadingHOG": the scene's title
// ("Header_txt"), its excerpt ("Body_txt"), a tip header ("TipHeader_txt") and a tip
// ("TipBody_txt"), all in "Bocklin", top-aligned and centred. The tip sits in a container of its
// own whose clip rectangle uncovers it from left to right over REVEAL_SECONDS at every
// `setLoadingState` (and is dropped once the tip shows whole); while an ink particle is known (made once, at
// the first state set while the asset loader holds "INK_DROP_XML", from "INK_METER_XML" and
// "CIRCLE_PARTICLE_IMG") it rides the clip's right edge at the tip's vertical middle and leaves the panel
// when the reveal ends.
//
// A texts' lookup made before the localised strings are loaded leaves the texts as they were.
// `dispose` cancels the reveal (its callbacks never run afterwards) and releases the panel's parts.
#pragma once

#include <memory>
#include <string>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "runtime/display/Rect.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class Sprite;
class Tween;
namespace particles {
class ParticleSystem;
}
}  // namespace rt

namespace qlm::ui {

class QLMTextField;

class QLMHOGLoadingScreen : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr double REVEAL_SECONDS = 0.5;
    static constexpr const char* MISSING_EXCERPT = "Missing excerpt ";

    explicit QLMHOGLoadingScreen(std::shared_ptr<rt::DisplayObject> movie);
    ~QLMHOGLoadingScreen() override;

    const std::string& hogId() const { return _hogId; }
    void setHogId(std::string id) { _hogId = std::move(id); }

    // Fills the panel for the scene and uncovers the tip; a non-empty tip header replaces the
    // localised one.
    void setLoadingState(const std::string& hogId, const std::string& tip, const std::string& tipHeader = {});
    // The title, tip header and excerpt of `hogId`; nothing before the localised strings exist.
    void setupLocalizedComponents();
    void setLoadRatio(double) {}

    const std::shared_ptr<QLMTextField>& header() const { return _header; }
    const std::shared_ptr<QLMTextField>& body() const { return _body; }
    const std::shared_ptr<QLMTextField>& tipHeader() const { return _tipHeader; }
    const std::shared_ptr<QLMTextField>& tip() const { return _tip; }
    const std::shared_ptr<rt::Sprite>& tipClip() const { return _tipClip; }
    const std::shared_ptr<rt::particles::ParticleSystem>& particle() const { return _particle; }
    bool revealing() const { return _reveal != nullptr; }

    void onDispose() override;

private:
    void reveal();
    void placeReveal(float width);
    void endReveal();

    std::string _hogId;
    std::shared_ptr<QLMTextField> _header, _body, _tipHeader, _tip;
    std::shared_ptr<rt::Sprite> _tipClip;
    std::shared_ptr<rt::particles::ParticleSystem> _particle;
    std::shared_ptr<rt::Tween> _reveal;
    rt::Rect _tipBox;  // the tip's box in the panel's space
    float _revealWidth = 0;
    rt::LifeToken _life;
};

}  // namespace qlm::ui
