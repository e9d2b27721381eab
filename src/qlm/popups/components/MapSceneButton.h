// One scene of the realms map: a button showing a hidden-object scene locked, unlocked or coming
// soon, with the chapter's colour face, the appeal still missing, the mastery crowns, a friend who
// stands at this scene, and hover art that fades in and out (a new fade of an image takes over from
// one still running on it). The section decides what a touch does.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qlm/data/Scene.h"
#include "qlm/ui/Crowns.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/StageFacebookUserIcon.h"

namespace rt {
class Texture;
}

namespace qlm::popups::components {

class MapSceneButton : public ui::QLMButton {
public:
    static constexpr float APPEAL_TEXT_OFFSET_X = 10;
    static constexpr float APPEAL_TEXT_OFFSET_Y = 2;
    static constexpr float LEFT_UNLOCK_TEXT_OFFSET_Y = 25;
    static constexpr double TWEEN_TIME = 0.25;
    static constexpr std::array<const char*, 10> COLOUR_IMAGES = {
        "Doz",         "Red_Locked", "Green",         "Green_Locked", "Blue",
        "Blue_Locked", "Yellow",     "Yellow_Locked", "HOG",          "HOG_Locked"};

    MapSceneButton(std::shared_ptr<rt::DisplayObject> movie, std::optional<data::Scene> scene,
                   bool comingSoon);
    ~MapSceneButton() override;

    const std::optional<data::Scene>& scene() const { return _scene; }
    int chapterIndex() const { return _chapterIndex; }
    void setChapterIndex(int index);
    bool locked() const { return _locked; }
    void setLocked(bool locked);
    bool comingSoon() const { return _comingSoon; }
    bool mouseOver = false;

    void refreshLayer();
    void playUnlockAnim();
    void setSceneThumb(std::shared_ptr<rt::Texture> texture);

    // The colour image shown now (its name), none before the first redraw.
    std::string faceShown() const;
    ui::QLMTextField* appealText() const { return _appealTxt.get(); }
    ui::QLMTextField* labelText() const { return _labelTxt.get(); }
    ui::QLMTextField* topLine() const { return _topLine.get(); }
    ui::QLMTextField* bottomLine() const { return _bottomLine.get(); }
    ui::QLMTextField* fableName() const { return _fableName.get(); }
    ui::Crowns* crowns() const { return _crowns.get(); }
    bool hasFriendIcon() const { return _friendIcon != nullptr; }
    int unlockAnimPlays() const { return _unlockPlays; }

    void onDispose() override;

private:
    void fadeTo(const std::shared_ptr<rt::DisplayObject>& object, float alpha);
    void setHoverText(const std::string& text);
    void clearFades();

    std::optional<data::Scene> _scene;
    bool _comingSoon;
    bool _locked = true;
    int _chapterIndex = 0;
    std::shared_ptr<ui::QLMTextField> _appealTxt, _labelTxt, _topLine, _bottomLine, _fableName;
    std::shared_ptr<rt::DisplayObject> _flare, _playHover, _buyHover, _comingSoonHover, _unlockAnim;
    std::unique_ptr<ui::Crowns> _crowns;
    std::unique_ptr<ui::StageFacebookUserIcon> _friendIcon;
    bool _playIn = false, _playOut = false, _glowIn = false, _glowOut = false, _buyIn = false,
         _buyOut = false;
    int _unlockPlays = 0;
};

// The crowns' view of a catalogue scene.
ui::CrownScene crownSceneOf(const data::Scene& scene);

}  // namespace qlm::popups::components
