// Land expansion in the player's town: highlights the 3 x 3 plot under the pointer when it may be
// bought (unowned, inside the town, sharing a side with owned land), opens the requirements popup
// on a tap, buys the plot on the game server when the popup answers, and plays the expansion: the
// sun-gem or rose fly-off, the fog and sun rays, the land owned 3 s in and the snow melt, which
// ends the expansion with its last particle.
//
// A plot is pending from the popup's answer until the server's answer (or its error or fault):
// taps on it are refused meanwhile, so that it is never bought twice. Nothing is charged before
// the server agreed; the player-state manager charges from the price list.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/iso/IsoBaseController.h"
#include "com/tarnwick/iso/IsoWorld.h"
#include "runtime/amf/Value.h"
#include "runtime/display/Point.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace rt {
class Image;
class MovieClip;
class Tween;
class TextureAtlas;
namespace particles {
class ParticleSystem;
}  // namespace particles
}  // namespace rt

namespace tarnwick::iso {
class IsoLayerView;
}

namespace qlm::ui {
class QLMTextField;
}

namespace qlm::iso {

class QLMIsoEngine;
class QLMIsoObjectTileInfo;

class ExpansionController : public tarnwick::iso::IsoBaseController {
public:
    static constexpr std::string_view ATLAS = "expand";
    static constexpr std::string_view EXPANSION_ID = "Expansion";
    static constexpr std::string_view NULL_TILE_ERROR = "[DatabaseService : Error] Null town tile.";
    static constexpr float CLIP_FPS = 24;
    static constexpr double MIDDLE_SECONDS = 3, END_SECONDS = 5, SNOW_MELT_SECONDS = 2.5;
    static constexpr double LAND_PARTICLE_SECONDS = 3;

    // Opens the requirements popup for the "Expansion" description and gives back the popup, on
    // which the controller hears its answers; the game's popup, through the popup manager, when unset.
    using RequirementsPopupOpener =
        std::function<std::shared_ptr<rt::EventDispatcher>(const std::shared_ptr<QLMIsoObjectTileInfo>&)>;
    static RequirementsPopupOpener REQUIREMENTS_POPUP;
    // Makes a particle system by its description key ("EXPAND_LAND_XML", "SNOW_MELT_XML"); the
    // loaded description with "CIRCLE_PARTICLE_IMG" when unset. None leaves the effect out.
    using ParticleMaker = std::function<std::shared_ptr<rt::particles::ParticleSystem>(std::string_view key)>;
    static ParticleMaker PARTICLES;

    explicit ExpansionController(QLMIsoEngine& engine);
    ~ExpansionController() override;

    // The corner (largest x and z) of the plot that holds the cell; plots begin at cell 1.
    static tarnwick::iso::IsoCell plotCorner(tarnwick::iso::IsoCell cell);
    // The plot of the cell when it may be bought now: none while disabled or expanding, for an
    // owned cell, a cell outside 1 .. town size, or a plot without owned land on a side.
    std::optional<tarnwick::iso::IsoCell> eligiblePlot(tarnwick::iso::IsoCell cell) const;

    void handleMouseMove(tarnwick::iso::IsoCell cell);
    void expansionOut();
    // A tap at a point of the stage.
    void handleMouseClick(rt::Point stagePoint);
    void enable() { _disabled = false; }
    void disable();
    void reloadTextures();
    bool curExpanding() const { return _curExpanding; }
    bool disabled() const { return _disabled; }
    bool isPending(tarnwick::iso::IsoCell corner) const;
    void dispose() override;

    const std::optional<tarnwick::iso::IsoCell>& currentPlot() const { return _current; }
    bool highlightShown() const { return _highlightShown; }
    const std::shared_ptr<rt::Sprite>& highlightBottom() const { return _highlightBottom; }
    const std::shared_ptr<rt::Sprite>& highlightTop() const { return _highlightTop; }
    const std::shared_ptr<rt::Sprite>& effectBottom() const { return _effectBottom; }
    const std::shared_ptr<rt::Sprite>& effectTop() const { return _effectTop; }
    const std::shared_ptr<rt::particles::ParticleSystem>& snowMelt() const { return _snowMelt; }
    const std::shared_ptr<ui::QLMTextField>& label() const { return _label; }

private:
    void buildPieces();
    void releasePieces();
    void showHighlight(tarnwick::iso::IsoCell corner);
    void hideHighlight();
    void hideEffect();
    void playHighlight();
    void stopFadeTweens();
    void onZoomOrResize();
    tarnwick::iso::IsoLayerView* objectLayer() const;
    void onPopupAnswer(const std::shared_ptr<QLMIsoObjectTileInfo>& info, bool roses);
    void onPurchaseResult(const rt::Value& result, tarnwick::iso::IsoCell corner, bool roses);
    void flyOff(bool roses, int amount);
    void startExpansion(tarnwick::iso::IsoCell corner);
    void middleStep();
    void endStep();
    void onSnowMeltDone();
    void clearPending(tarnwick::iso::IsoCell corner);
    std::shared_ptr<rt::MovieClip> clip(const std::shared_ptr<rt::TextureAtlas>& atlas,
                                        const std::string& name);
    std::shared_ptr<rt::Image> firstTexture(const std::shared_ptr<rt::TextureAtlas>& atlas,
                                            const std::string& name) const;

    QLMIsoEngine& _town;
    rt::LifeToken _life;
    bool _disabled = false, _curExpanding = false, _highlightShown = false, _landAdded = false;
    std::optional<tarnwick::iso::IsoCell> _current, _lastHighlighted, _animating;
    std::vector<tarnwick::iso::IsoCell> _pending;

    std::shared_ptr<rt::Sprite> _highlightBottom, _highlightTop, _effectBottom, _effectTop;
    std::shared_ptr<rt::Image> _glow, _sunGlow;
    std::vector<std::shared_ptr<rt::MovieClip>> _highlightClips;  // the four whisps, then the label frame
    std::shared_ptr<ui::QLMTextField> _label;
    float _labelAlpha = 0;
    std::shared_ptr<rt::DisplayObject> _fog;
    std::shared_ptr<rt::MovieClip> _circle, _sunRays;
    std::shared_ptr<rt::particles::ParticleSystem> _landParticles, _snowMelt;
    std::vector<std::shared_ptr<rt::Tween>> _fadeTweens;
    std::vector<std::shared_ptr<rt::Tween>> _effectTweens;

    std::shared_ptr<rt::EventDispatcher> _popup;
    rt::SubscriptionBag _popupSubs;
    rt::Subscription _zoomSub, _resizeSub, _snowMeltSub;
};

}  // namespace qlm::iso
