/*
 * Lets the player buy land plots bordering the town and plays the expansion. Pointer moves and
 * taps both pass through eligiblePlot, which turns a cell into a plot corner; a move shows the
 * highlight, a tap opens the requirements popup. A confirmed popup sends the purchase to the
 * server, and a good answer starts an animation whose tweens call middleStep, which adds the land,
 * and endStep, which winds it down. _curExpanding shuts out hover and taps meanwhile, _pending
 * blocks a second purchase of the same plot, and _life cuts off late callbacks after dispose.
 */
#include "qlm/iso/ExpansionController.h"

#include <algorithm>
#include <sstream>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/iso/IsoConfig.h"
#include "com/tarnwick/iso/IsoEvents.h"
#include "com/tarnwick/iso/IsoLayerView.h"
#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoTileTypes.h"
#include "com/tarnwick/iso/IsoZoomController.h"
#include "com/tarnwick/iso/TileAssetProvider.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ExpansionLibrary.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/engine/events/ExpansionEvent.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/UserTownTile.h"
#include "qlm/popups/ExpansionRequirementsPopup.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/Flyoff.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Image.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/tween/Juggler.h"
#include "runtime/tween/Tween.h"

namespace qlm::iso {

using engine::events::ExpansionEvent;
using tarnwick::iso::IsoCell;
using tarnwick::iso::IsoTileTypes;
using tarnwick::iso::IsoZoomController;

ExpansionController::RequirementsPopupOpener ExpansionController::REQUIREMENTS_POPUP;
ExpansionController::ParticleMaker ExpansionController::PARTICLES;

namespace {
const bool registered = [] {
    tarnwick::core::SingletonRegistry::add("ExpansionController.statics", [] {
        ExpansionController::REQUIREMENTS_POPUP = nullptr;
        ExpansionController::PARTICLES = nullptr;
    });
    return true;
}();

void track(const char* action) {
    tarnwick::analytics::Analytics::instance().track({{"category", "Economy"}, {"action", action}});
}

float zoom() {
    return static_cast<float>(IsoZoomController::instance().currentZoom());
}

// An installed maker replaces the loader path entirely. Otherwise a null description or texture,
// or a description in a broken format, gives null and the callers leave the effect out; other
// exceptions pass through.
std::shared_ptr<rt::particles::ParticleSystem> makeParticles(std::string_view key) {
    if (ExpansionController::PARTICLES) return ExpansionController::PARTICLES(key);
    auto description = tarnwick::loading::LoadedXml::find(std::string(key));
    auto texture = tarnwick::loading::GlobalLoader::instance().getTexture("CIRCLE_PARTICLE_IMG");
    if (!description || !texture) return nullptr;
    std::ostringstream xml;
    description->save(xml);
    try {
        return std::make_shared<rt::particles::ParticleSystem>(xml.str(), texture);
    } catch (const rt::particles::ParticleFormatError&) {
        return nullptr;
    }
}

// A popup whose making or showing throws a logic error is logged and gives null, and the tap in
// handleMouseClick then ends without a popup to listen to.
std::shared_ptr<rt::EventDispatcher> openRequirementsPopup(
    const std::shared_ptr<QLMIsoObjectTileInfo>& info) {
    if (ExpansionController::REQUIREMENTS_POPUP) return ExpansionController::REQUIREMENTS_POPUP(info);
    try {
        auto popup = std::make_shared<popups::ExpansionRequirementsPopup>(info);
        ui::QLMPopupManager::instance().showPopup(popup);
        return popup;
    } catch (const std::logic_error& e) {
        tarnwick::debug::TraceLog::write(std::string("[ExpansionController : Error] ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<rt::TextureAtlas> expandAtlas() {
    auto& provider = tarnwick::iso::TileAssetProvider::instance();
    std::string id(ExpansionController::ATLAS);
    if (auto atlas = provider.atlasById(id)) return atlas;
    if (auto atlas = tarnwick::loading::GlobalLoader::instance().getTextureAtlas(id)) return atlas;
    return provider.getAsset("ExpandLandGraphic");
}
}  // namespace

ExpansionController::ExpansionController(QLMIsoEngine& engine) : IsoBaseController(&engine), _town(engine) {
    buildPieces();
    _zoomSub = IsoZoomController::instance().addEventListener(tarnwick::iso::IsoZoomEvent::CHANGE_ZOOM,
                                                              [this](rt::Event&) { onZoomOrResize(); });
    _resizeSub = engine.stage().addEventListener(rt::Event::RESIZE, [this](rt::Event&) { onZoomOrResize(); });
}

ExpansionController::~ExpansionController() {
    // dispose may have run already, so releasePieces has to cope with pieces that are gone. It
    // also uses the engine's stage, so the engine must outlive this controller.
    dispose();
}

// The corner is the plot's highest cell on both axes: cell 4 gives (4 - 1) / 3 * 3 + 3 = 6, so
// cells 4 to 6 share the corner 6.
IsoCell ExpansionController::plotCorner(IsoCell cell) {
    // Whole-number division as the plots are numbered: cells 1 .. 3 give the corner 3.
    auto corner = [](int v) { return (v - 1) / 3 * 3 + 3; };
    return {corner(cell.x), corner(cell.z)};
}

std::optional<IsoCell> ExpansionController::eligiblePlot(IsoCell cell) const {
    if (_disabled || _curExpanding) return std::nullopt;
    auto* view = _town.worldView();
    if (!view || !view->model()) return std::nullopt;
    const auto& world = *view->model();
    auto& config = tarnwick::iso::IsoConfig::instance();
    // This test has to come before plotCorner: whole-number division rounds toward zero, so cell 0
    // would otherwise turn into corner 3, a real plot.
    if (cell.x < 1 || cell.z < 1 || cell.x > config.townWidth() || cell.z > config.townDepth())
        return std::nullopt;
    if (world.isOwned(cell.x, cell.z)) return std::nullopt;
    IsoCell c = plotCorner(cell);
    // One cell past the corner lies in the next plot, and three cells back is the corner of the
    // previous one. For corner {6, 6} the cells tried are {7, 6}, {6, 7}, {3, 6} and {6, 3}; a
    // plot touching owned land only diagonally does not qualify.
    bool borders = world.isOwned(c.x + 1, c.z) || world.isOwned(c.x, c.z + 1) ||
                   world.isOwned(c.x - 3, c.z) || world.isOwned(c.x, c.z - 3);
    if (!borders) return std::nullopt;
    return c;
}

bool ExpansionController::isPending(IsoCell corner) const {
    return std::find(_pending.begin(), _pending.end(), corner) != _pending.end();
}

void ExpansionController::clearPending(IsoCell corner) {
    auto it = std::find(_pending.begin(), _pending.end(), corner);
    if (it != _pending.end()) _pending.erase(it);
}

// --- pieces ---

std::shared_ptr<rt::MovieClip> ExpansionController::clip(const std::shared_ptr<rt::TextureAtlas>& atlas,
                                                         const std::string& name) {
    auto textures = atlas ? atlas->getTextures(name) : std::vector<std::shared_ptr<rt::Texture>>{};
    if (textures.empty()) return nullptr;
    auto movie = std::make_shared<rt::MovieClip>(textures, CLIP_FPS);
    movie->setName(name);
    movie->setLoop(false);
    movie->stop();
    // The clip is returned stopped but already in the juggler, so releasePieces has to take it out
    // again.
    _town.stage().juggler().add(movie);
    return movie;
}

std::shared_ptr<rt::Image> ExpansionController::firstTexture(const std::shared_ptr<rt::TextureAtlas>& atlas,
                                                             const std::string& name) const {
    auto textures = atlas ? atlas->getTextures(name) : std::vector<std::shared_ptr<rt::Texture>>{};
    if (textures.empty()) return nullptr;
    auto image = std::make_shared<rt::Image>(textures.front());
    image->setName(name);
    return image;
}

// Builds the four carrier sprites and fills them back to front, since a later child draws over an
// earlier one. Pictures missing from the atlas are left null, and the code that uses them checks
// for that.
void ExpansionController::buildPieces() {
    auto atlas = expandAtlas();
    _highlightBottom = std::make_shared<rt::Sprite>();
    _highlightTop = std::make_shared<rt::Sprite>();
    _effectBottom = std::make_shared<rt::Sprite>();
    _effectTop = std::make_shared<rt::Sprite>();

    _glow = firstTexture(atlas, "ExpandLandGraphic_GlowFadeON");
    if (_glow) {
        _glow->setAlpha(0);
        _highlightBottom->addChild(_glow);
    }
    _highlightClips.clear();
    for (const char* whisp : {"ExpandLandGraphic_BottomWhisps", "ExpandLandGraphic_TopWhisps",
                              "ExpandLandGraphic_LeftWhisps", "ExpandLandGraphic_RightWhisps"})
        if (auto movie = clip(atlas, whisp)) {
            _highlightBottom->addChild(movie);
            _highlightClips.push_back(movie);
        }
    auto frame = clip(atlas, "Hover_Text");
    if (frame) {
        _highlightTop->addChild(frame);
        _highlightClips.push_back(frame);
    }
    ui::QLMTextField::Style style;
    style.size = 16;
    style.color = 0xFFFFFF;
    style.bold = true;
    style.outline = true;
    style.font = "PT Serif";
    style.hAlign = rt::HAlign::Center;
    style.vAlign = rt::VAlign::Center;
    // Sized and placed like the label's frame, which stays (a placeholder would be replaced).
    _label = ui::QLMTextField::create(
        nullptr, tarnwick::utils::Localization::instance().getString("EXPAND_YOUR_FOREST"), style);
    if (frame) {
        _label->setSize(frame->width(), frame->height());
        _label->setPosition(frame->x(), frame->y());
    }
    // The pivot goes to the centre so that the scaling in playHighlight grows the label from its
    // middle. Moving x by w / 2 makes up for the pivot, while y ends 90 above where the centre
    // was: with y = 100 and h = 30 the centre was 115, and y becomes 100 - 75 = 25.
    float w = _label->width(), h = _label->height();
    _label->setPivotX(w / 2);
    _label->setPivotY(h / 2);
    _label->setY(_label->y() - (90 - h / 2));
    _label->setX(_label->x() + w / 2);
    _labelAlpha = 0;
    _label->setAlpha(0);
    _highlightTop->addChild(_label);

    _fog = tarnwick::ui::UiLibraries::create("ISO_HUD", "FogofWar_Transition");
    if (_fog) _effectBottom->addChild(_fog);
    _landParticles = makeParticles("EXPAND_LAND_XML");
    if (_landParticles) {
        if (_fog) {
            rt::Rect b = _fog->getBounds(_effectBottom.get());
            _landParticles->setPosition(b.x + b.width / 2, b.y + b.height / 2);
        }
        _effectBottom->addChild(_landParticles);
    }
    _sunGlow = firstTexture(atlas, "ExpandLandGraphic_SunGlow");
    if (_sunGlow) _effectBottom->addChild(_sunGlow);
    _circle = clip(atlas, "ExpandLandGraphic_Circle");
    if (_circle) _effectBottom->addChild(_circle);
    _sunRays = clip(atlas, "ExpandLandGraphic_SunRays");
    if (_sunRays) _effectTop->addChild(_sunRays);

    // The pieces stand in the object layer only while they show, so the layer holds its objects
    // alone (and sorts them quickly) the rest of the time.
    _highlightShown = false;
}

void ExpansionController::releasePieces() {
    // Tweens leave the juggler before the pieces are reset, because some reach a piece through a
    // raw pointer or this controller through a captured this.
    stopFadeTweens();
    auto& juggler = _town.stage().juggler();
    for (auto& t : _effectTweens) juggler.remove(t.get());
    _effectTweens.clear();
    for (const auto& m : _highlightClips) juggler.remove(m.get());
    for (const auto& m : {_circle, _sunRays})
        if (m) juggler.remove(m.get());
    if (_landParticles) juggler.remove(_landParticles.get());
    if (_snowMelt) juggler.remove(_snowMelt.get());
    _snowMeltSub = {};
    _snowMelt.reset();
    if (_label) juggler.removeTweens(_label);
    for (auto* s : {&_highlightBottom, &_highlightTop, &_effectBottom, &_effectTop})
        if (*s) {
            (*s)->removeFromParent(true);
            s->reset();
        }
    _highlightClips.clear();
    _glow.reset();
    _sunGlow.reset();
    _label.reset();
    _fog.reset();
    _circle.reset();
    _sunRays.reset();
    _landParticles.reset();
}

void ExpansionController::reloadTextures() {
    bool expanding = _curExpanding;
    releasePieces();
    buildPieces();
    // The new pictures do not replay an expansion under way: it ends at once, its land owned.
    if (expanding) {
        // releasePieces has removed the tweens that would have called middleStep and endStep, so
        // the remaining steps are run by hand. The _landAdded test keeps the land from being added
        // twice.
        if (!_landAdded) middleStep();
        onSnowMeltDone();
    }
}

// --- hover ---

void ExpansionController::handleMouseMove(IsoCell cell) {
    auto plot = eligiblePlot(cell);
    if (!plot) {
        if (!_disabled && !_curExpanding) hideHighlight();
        return;
    }
    _current = plot;
    // eligiblePlot returns the corner, so moving between cells of one plot, say {4, 5} and {6, 6},
    // gives {6, 6} both times and does not restart the sound and the animation.
    if (_highlightShown && _lastHighlighted == plot) return;
    showHighlight(*plot);
}

void ExpansionController::showHighlight(IsoCell corner) {
    _lastHighlighted = corner;
    _highlightShown = true;
    playHighlight();
    rt::Point p = _town.getTilePosition(corner);
    float z = zoom();
    // The tile position is divided by the zoom to get layer units, then half the width is taken
    // off to centre the piece: p.x = 400 at zoom 2 with a width of 100 gives 200 - 50 = 150.
    float x = p.x / z - _highlightBottom->width() / 2;
    float y = p.y / z - _highlightBottom->height() / 2 - 16 * z;
    _highlightBottom->setPosition(x, y);
    _highlightTop->setPosition(x, y);
    if (auto* objects = objectLayer()) {
        if (_highlightBottom->parent() != objects) objects->addChildAt(_highlightBottom, 0);
        // The top part leaves the layer before the index is looked up, so it does not count itself
        // among the objects it is sorted into. The bottom part goes in at index 0, behind them.
        _highlightTop->removeFromParent();
        int index = objects->getClosestYIndex(y + _highlightBottom->height() / 2);
        objects->addChildAt(_highlightTop, std::clamp(index, 0, objects->numChildren()));
    }
}

void ExpansionController::stopFadeTweens() {
    auto& juggler = _town.stage().juggler();
    for (auto& t : _fadeTweens) {
        // The juggler may be running a later link of a chain, not the head kept in _fadeTweens:
        // 1.7 s into the label's run it is hold. Walking the links removes whichever is active.
        for (auto* link = t.get(); link; link = link->nextTween().get()) juggler.remove(link);
        t->rewind();
    }
    _fadeTweens.clear();
}

void ExpansionController::playHighlight() {
    model::GameNeighbours::instance().playSound("ISO_EXPAND_OVER");
    for (const auto& m : _highlightClips) {
        m->setCurrentFrame(0);
        m->setLoop(false);
        m->play();
    }
    stopFadeTweens();
    auto& juggler = _town.stage().juggler();
    if (_glow) {
        _glow->setAlpha(0);
        auto in = std::make_shared<rt::Tween>(_glow, 1.0);
        in->animate(_glow.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1.f);
        juggler.add(in);
        _fadeTweens.push_back(in);
    }
    // The label's alpha runs from -1, so it stays unseen through the first part of its entry.
    rt::DisplayObject* label = _label.get();
    // The tweens read and write _labelAlpha, because the label itself holds the value clamped at 0
    // and could not report the negative part.
    auto alphaGet = [this] { return _labelAlpha; };
    auto alphaSet = [this, label](float v) {
        _labelAlpha = v;
        label->setAlpha(std::max(0.f, v));
    };
    alphaSet(-1);
    label->setScaleX(1.3f);
    label->setScaleY(1.3f);
    auto step = [&](double seconds, float alpha, float scale, std::string_view ease) {
        auto t = std::make_shared<rt::Tween>(_label, seconds, ease);
        // lives: the label's tweens are kept in _fadeTweens, which dispose stops (releasePieces)
        t->animate(alphaGet, alphaSet, alpha);
        t->animate(label, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX, scale);
        t->animate(label, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY, scale);
        return t;
    };
    auto enter = step(1.5, 1, 1, "ease-in-out-elastic");
    auto hold = step(0.5, 1, 1, "linear");
    auto leave = step(2, 0, 0.6f, "ease-in-out-elastic");
    // The chain lasts 1.5 + 0.5 + 2 = 4 s. Only enter goes into the juggler and _fadeTweens; the
    // other two are reached through it.
    enter->setNextTween(hold);
    hold->setNextTween(leave);
    juggler.add(enter);
    _fadeTweens.push_back(enter);
}

// The sprites are just taken out of the layer, so they can be shown again and _highlightBottom
// keeps the position flyOff reads later. Clearing _highlightShown lets the next move over the same
// plot play the highlight anew.
void ExpansionController::hideHighlight() {
    _highlightShown = false;
    if (_highlightBottom) _highlightBottom->removeFromParent();
    if (_highlightTop) _highlightTop->removeFromParent();
}

void ExpansionController::hideEffect() {
    if (_effectBottom) _effectBottom->removeFromParent();
    if (_effectTop) _effectTop->removeFromParent();
}

tarnwick::iso::IsoLayerView* ExpansionController::objectLayer() const {
    auto* view = _town.worldView();
    return view ? view->getLayerView(IsoTileTypes::OBJECT) : nullptr;
}

void ExpansionController::expansionOut() {
    hideHighlight();
    _current.reset();
    auto& juggler = _town.stage().juggler();
    for (auto& t : _fadeTweens)
        for (auto* link = t.get(); link; link = link->nextTween().get()) juggler.remove(link);
    _fadeTweens.clear();
    // Label and glow are set to the values their tweens would have ended on: alpha 0 and scale 0.6
    // for the label, alpha 1 for the glow.
    if (_label) {
        _labelAlpha = 0;
        _label->setAlpha(0);
        _label->setScaleX(0.6f);
        _label->setScaleY(0.6f);
    }
    if (_glow) _glow->setAlpha(1);
}

void ExpansionController::disable() {
    hideHighlight();
    _disabled = true;
}

void ExpansionController::onZoomOrResize() {
    // The highlight was placed for the old zoom or stage size, so it is taken down and the next
    // pointer move places it again. A running expansion is left alone, because hideEffect would
    // remove the very sprites it plays in.
    if (_curExpanding) return;
    hideHighlight();
    hideEffect();
}

// --- the tap and the purchase ---

void ExpansionController::handleMouseClick(rt::Point stagePoint) {
    auto* view = _town.worldView();
    if (!view) return;
    // Taking off the view's position turns the stage point into one relative to the world: 500 on
    // the stage with the view at -100 is 600.
    IsoCell cell = _town.getClosestTile({stagePoint.x - view->x(), stagePoint.y - view->y()});
    auto plot = eligiblePlot(cell);
    if (!plot || isPending(*plot)) return;
    _current = plot;
    auto& library = tarnwick::iso::IsoTileLibrary::instance();
    if (!library.hasTileInfo(std::string(EXPANSION_ID))) return;
    auto info =
        std::dynamic_pointer_cast<QLMIsoObjectTileInfo>(library.getTileInfo(std::string(EXPANSION_ID)));
    if (!info) return;
    info->setX(plot->x);
    info->setY(plot->z);
    _popupSubs.clear();
    _popup.reset();
    _popup = openRequirementsPopup(info);
    if (!_popup) return;
    auto answer = [this](bool roses) {
        return [this, roses](rt::Event& e) {
            // The tile info goes into a local before the call, since onPopupAnswer clears the
            // subscriptions that hold this listener.
            auto info = static_cast<ExpansionEvent&>(e).expansionTileInfo();
            onPopupAnswer(info, roses);
        };
    };
    _popupSubs += _popup->addEventListener(ExpansionEvent::EXPANSION_CONFIRM, answer(false));
    _popupSubs += _popup->addEventListener(ExpansionEvent::EXPANSION_BOUGHT, answer(true));
}

void ExpansionController::onPopupAnswer(const std::shared_ptr<QLMIsoObjectTileInfo>& info, bool roses) {
    _popupSubs.clear();
    _popup.reset();
    if (!info) return;
    IsoCell corner{info->x(), info->y()};
    // One purchase per plot at a time: a second answer for it before the server's is dropped.
    if (isPending(corner)) return;
    // Marked before the call goes out, so an answer that came back within the call would find the
    // entry to clear. The answer lifts the mark on failure too, which lets the player try again.
    _pending.push_back(corner);
    auto life = _life.weak();
    services::DatabaseService::instance().call(
        "buyAndPlaceTownTile",
        [this, life, corner, roses](const rt::Value& result) {
            if (!life) return;
            clearPending(corner);
            onPurchaseResult(result, corner, roses);
        },
        info->tileId(), info->x(), info->y(), false, roses);
    // The highlight, the sound and the tracking follow the sending of the request and do not wait
    // for the server; the price note and the animation do.
    hideHighlight();
    model::GameNeighbours::instance().playSound("ISO_EXPANDED");
    if (roses) {
        track("Land Purchased Premium");
    } else {
        track("Used Sun Gem");
        track("Land Purchased");
    }
}

void ExpansionController::onPurchaseResult(const rt::Value& result, IsoCell, bool roses) {
    if (services::DatabaseService::errorCodeOf(result) != "NONE") return;
    rt::Value data = result.isObject() ? result.get("data") : rt::Value();
    if (!rt::isRecord<persist::UserTownTile>(data)) {
        tarnwick::debug::TraceLog::write(std::string(NULL_TILE_ERROR));
        return;
    }
    auto record = rt::fromValue<persist::UserTownTile>(data);
    auto& users = model::UserManager::instance();
    // The price is worked out before handleExpansionBought records the purchase, so it is based on
    // the count as it stood before that call.
    data::ExpansionRequirements price(users.getExpansionCount());
    flyOff(roses, roses ? price.roses : price.gems);
    users.handleExpansionBought(record, roses);
    // The plot animated is the one in the server's record, not the corner that was asked for.
    startExpansion({record.x, record.z});
    ExpansionEvent bought{std::string(ExpansionEvent::EXPANSION_BOUGHT)};
    model::GameNeighbours::instance().questDispatch(bought);
}

void ExpansionController::flyOff(bool roses, int amount) {
    auto* view = _town.worldView();
    auto* overlay = view ? view->getLayerView(IsoTileTypes::OVERLAY) : nullptr;
    if (!overlay) return;
    std::shared_ptr<ui::Flyoff> note =
        roses ? ui::Flyoff::create("-" + std::to_string(amount), "RoseIcon_Buildnow", "ISO_HUD")
              : ui::Flyoff::create("-" + std::to_string(amount), "Gem", "LINKED_LIBRARY");
    note->setScaleX(0.8f);
    note->setScaleY(0.8f);
    // onPopupAnswer has taken the highlight off the layer, but the sprite keeps its last position,
    // so the note starts over the plot highlighted last.
    float x = _highlightBottom->x() + _highlightBottom->width() / 2 - 40;
    float y = _highlightBottom->y() + _highlightBottom->height() / 2;
    note->setPosition(x, y);
    overlay->addChild(note);
    auto tween = std::make_shared<rt::Tween>(note, 1.0);
    rt::DisplayObject* n = note.get();
    tween->animate(n, &rt::DisplayObject::y, &rt::DisplayObject::setY, y + 40);
    tween->animate(n, &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0.f);
    tween->animate(n, &rt::DisplayObject::scaleX, &rt::DisplayObject::setScaleX, 0.8f);
    tween->animate(n, &rt::DisplayObject::scaleY, &rt::DisplayObject::setScaleY, 0.8f);
    std::weak_ptr<rt::DisplayObject> weakNote = note;
    tween->setOnComplete([weakNote] {
        if (auto n = weakNote.lock()) ui::Flyoff::destroyFlyoff(n);
    });
    _town.stage().juggler().add(tween);
}

// --- the expansion ---

void ExpansionController::startExpansion(IsoCell corner) {
    _animating = corner;
    _landAdded = false;
    rt::Point p = _town.getTilePosition(corner);
    float z = zoom();
    if (auto* objects = objectLayer()) {
        objects->addChildAt(_effectBottom, 0);
        objects->addChild(_effectTop);
    }
    model::GameNeighbours::instance().playSound("ISO_EXPANDED");
    for (const auto& m : {_sunRays, _circle})
        if (m) {
            m->setCurrentFrame(0);
            m->setLoop(false);
            m->play();
        }
    stopFadeTweens();
    auto& juggler = _town.stage().juggler();
    for (auto& t : _effectTweens) juggler.remove(t.get());
    _effectTweens.clear();
    auto life = _life.weak();
    // These tweens double as the timers of the expansion, so without a sun glow they are still
    // made, with no target.
    auto glowTween = [&](double delay, float alpha) {
        std::shared_ptr<rt::Tween> t =
            _sunGlow ? std::make_shared<rt::Tween>(_sunGlow, 1.0) : std::make_shared<rt::Tween>(1.0);
        if (_sunGlow)
            t->animate(_sunGlow.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, alpha);
        t->setDelay(delay);
        juggler.add(t);
        _effectTweens.push_back(t);
        return t;
    };
    if (_sunGlow) _sunGlow->setAlpha(0);
    glowTween(0, 1);
    // The delay plus the tween's own 1 s adds up to MIDDLE_SECONDS. Its target alpha is 1 like the
    // first tween's, so its use is to mark the time for middleStep.
    glowTween(MIDDLE_SECONDS - 1, 1)->setOnComplete([this, life] {
        if (life) middleStep();
    });
    glowTween(END_SECONDS - 1, 0)->setOnComplete([this, life] {
        if (life) endStep();
    });
    if (_fog) {
        _fog->setAlpha(0);
        auto in = std::make_shared<rt::Tween>(_fog, 1.0);
        in->animate(_fog.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 1.f);
        juggler.add(in);
        _effectTweens.push_back(in);
    }
    float x = p.x / z - _effectTop->width() / 2;
    float y = p.y / z - _effectTop->height() / 2 - 16 * z;
    _effectTop->setPosition(x, y);
    _effectBottom->setPosition(x, y);
    // From here eligiblePlot refuses every cell and zoom changes leave the effect in place, until
    // onSnowMeltDone or dispose clears the flag.
    _curExpanding = true;
    hideHighlight();

    if (_snowMelt) {
        juggler.remove(_snowMelt.get());
        _snowMelt->removeFromParent(true);
    }
    _snowMeltSub = {};
    _snowMelt = makeParticles("SNOW_MELT_XML");
    if (_snowMelt) {
        std::weak_ptr<rt::particles::ParticleSystem> weakMelt = _snowMelt;
        _snowMeltSub = _snowMelt->addEventListener(rt::Event::COMPLETE, [this, life](rt::Event&) {
            if (life) onSnowMeltDone();
        });
        // A tween without properties serves as a timer. By the time it ends the melt may have been
        // dropped or replaced, so the callback acts just on the one still held in _snowMelt.
        auto start = std::make_shared<rt::Tween>(_snowMelt, SNOW_MELT_SECONDS);
        start->setOnComplete([this, life, weakMelt] {
            auto melt = weakMelt.lock();
            if (!life || !melt || melt != _snowMelt) return;
            melt->setX(melt->x() + _effectTop->width() / 2);
            _town.stage().juggler().add(melt);
            melt->start();
            _effectTop->addChild(melt);
        });
        juggler.add(start);
        _effectTweens.push_back(start);
    }
    // The label goes on top, ready for the next hover.
    if (auto* objects = objectLayer(); objects && _highlightTop->parent() == objects) {
        _highlightTop->removeFromParent();
        objects->addChild(_highlightTop);
    }
    if (_landParticles) {
        juggler.add(_landParticles);
        _landParticles->start(LAND_PARTICLE_SECONDS);
    }
}

void ExpansionController::middleStep() {
    if (!_animating || _landAdded) return;
    // Set before the town is touched, so a second call, from a tween or from reloadTextures, adds
    // nothing.
    _landAdded = true;
    _town.addExpansion(*_animating, true);
    _town.reloadExpansions();
    _town.addFlairObjectsAtPoint(*_animating, true);
}

void ExpansionController::endStep() {
    if (_fog) {
        auto out = std::make_shared<rt::Tween>(_fog, 1.0);
        out->animate(_fog.get(), &rt::DisplayObject::alpha, &rt::DisplayObject::setAlpha, 0.f);
        _town.stage().juggler().add(out);
        _effectTweens.push_back(out);
    }
    if (_snowMelt && _snowMelt->isEmitting()) {
        // Emission stops but the live particles may finish; the COMPLETE event then calls
        // onSnowMeltDone. With no particles left, or a melt that is not emitting, the wind-up
        // happens at once.
        _snowMelt->stop(false);
        if (_snowMelt->numParticles() > 0) return;
    }
    onSnowMeltDone();
}

void ExpansionController::onSnowMeltDone() {
    _curExpanding = false;
    hideEffect();
    _snowMeltSub = {};
    // The local keeps the particle system alive while it is taken from the juggler and its parent,
    // after _snowMelt has let go of it.
    if (auto melt = _snowMelt) {
        _snowMelt.reset();
        _town.stage().juggler().remove(melt.get());
        melt->removeFromParent(true);
    }
}

void ExpansionController::dispose() {
    // Renewing the token makes the weak ones handed out earlier test false, so server answers and
    // timers still under way do nothing. Those answers then no longer clear their own entries,
    // which is why _pending is emptied here.
    _life.renew();
    _zoomSub = {};
    _resizeSub = {};
    _popupSubs.clear();
    _popup.reset();
    _pending.clear();
    releasePieces();
    _curExpanding = false;
}

}  // namespace qlm::iso
