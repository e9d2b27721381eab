// The flight of one found object: its image leaves the picture, grows and flies into the slot that
// lists its group, trailing particles, while a burst and two showers mark the find, the points won
// rise as "+1,300" and the combo ("3x") flies to the combo bar. At the bar (1 s) the combo is handed
// off: the game's combo timer restarts for a combo above 1, the HUD shows the combo, and the play's
// count of combo texts on their way drops. At the slot (1.75 s) the flight raises
// OBJECT_ANIMATION_COMPLETE, then shuts the slot, and when its text has faded shows the text of the
// group the slot then stands for and opens it again, or leaves it shut and empty.
//
// Everything runs on the HUD's own juggler: disposing the HUD stops every flight; `stop` gives
// back a share of the count not yet handed off.
#pragma once

#include <memory>
#include <string>

#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"
#include "runtime/particles/ParticleSystem.h"

namespace tarnwick::hog {
class HiddenObject;
class HiddenObjectGroup;
}  // namespace tarnwick::hog

namespace qlm::hog {

class HiddenObjectHUD;
class QLMHiddenObjectScene;

class HiddenObjectAnimation : public rt::EventDispatcher {
public:
    static constexpr double LANDING_TIME = 1.75;
    static constexpr double HAND_OFF_TIME = 1.0;

    HiddenObjectAnimation(HiddenObjectHUD& hud, QLMHiddenObjectScene* scene, std::string gameMode,
                          int multiplier, tarnwick::hog::HiddenObject* foundObject, bool multiplierFlag,
                          tarnwick::hog::HiddenObjectGroup* nextObjectGroup = nullptr, int score = 0);
    ~HiddenObjectAnimation() override;

    void begin();
    // The play ends under the flight: its share of the count goes back; nothing more happens.
    void stop();

    tarnwick::hog::HiddenObject* foundObject() const { return _foundObject; }
    tarnwick::hog::HiddenObjectGroup* nextObjectGroup() const { return _nextObjectGroup; }
    // The group the landing brings into the slot, changed while the flight is in the air.
    void setNextObjectGroup(tarnwick::hog::HiddenObjectGroup* next) { _nextObjectGroup = next; }
    int slot() const { return _slot; }
    bool handedOff() const { return _handedOff; }
    bool landed() const { return _landed; }
    // The slot's text after the landing, set by the HUD when the flight lands.
    std::string newText;

private:
    void handOff();
    void land();
    void slotChange();
    void changeInFlight(int delta);
    rt::Point toHud(const rt::DisplayObject& from, rt::Point local) const;
    rt::Point centreInHud(const rt::DisplayObject& object) const;
    std::shared_ptr<rt::particles::ParticleSystem> shower(const std::string& xml, const std::string& texture,
                                                          rt::Point at, float scaleX, float scaleY,
                                                          double seconds);

    HiddenObjectHUD& _hudRef;
    QLMHiddenObjectScene* _scene;
    std::string _gameMode;
    int _multiplier;
    tarnwick::hog::HiddenObject* _foundObject;
    bool _multiplierFlag;
    tarnwick::hog::HiddenObjectGroup* _nextObjectGroup;
    int _score;
    int _slot = -1;
    int _thisComboCount = 0;
    std::string _curText;
    bool _begun = false;
    bool _handedOff = false;
    bool _landed = false;
    bool _stopped = false;
    std::shared_ptr<rt::Sprite> _holder;
    std::shared_ptr<rt::particles::ParticleSystem> _travelParticles;
    rt::LifeToken _life;
};

}  // namespace qlm::hog
