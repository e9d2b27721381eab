// The level-up celebration: the new level, the animated characters, leaves and sun beam, a burst
// of particles and up to three reward frames that grow in one after another with sounds (the hint
// reward, "+1" and the first non-premium town object that the level makes available). It only
// shows; the rewards are booked by the player-state manager. Share posts the level (or asks for the
// social login) and leaves the popup open; close closes it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/ScaledTextButton.h"
#include "runtime/particles/ParticleSystem.h"

namespace rt {
class Tween;
}

namespace qlm::popups {

class LevelUpPopup : public ui::QLMPopup {
public:
    explicit LevelUpPopup(int level);
    ~LevelUpPopup() override;

    int level() const { return _level; }
    // The object the level makes available, once the popup has reached the stage.
    const std::optional<data::TownObjectInfo>& newObject() const { return _object; }
    TownObjectIcon* objectIcon() const { return _icon.get(); }
    ui::QLMTextField* shareLabel() const { return _shareTxt.get(); }
    ui::QLMButton* closeButton() const { return _closeBtn.get(); }
    ui::QLMButton* shareButton() const { return _shareBtn.get(); }

    tarnwick::ui::AnimButton* getButton(std::string_view name) override;
    void handleResize() override;
    void reloadTextures();
    void onDispose() override;

private:
    void onStage();
    void growIn(const std::shared_ptr<rt::DisplayObject>& element, double delay, double duration,
                const char* sound = nullptr);
    void place();

    int _level;
    bool _shown = false;
    std::optional<data::TownObjectInfo> _object;
    std::unique_ptr<TownObjectIcon> _icon;
    std::vector<std::shared_ptr<ui::QLMTextField>> _texts;
    std::shared_ptr<ui::QLMTextField> _levelTxt, _frameTxt[3], _shareTxt;
    std::unique_ptr<ui::QLMButton> _closeBtn;
    std::unique_ptr<ui::ScaledTextButton> _shareBtn;
    std::shared_ptr<rt::particles::ParticleSystem> _emitter;
    double _spread = 0;
    std::vector<std::weak_ptr<rt::Tween>> _tweens;
    rt::Subscription _reloadSub;
};

}  // namespace qlm::popups
