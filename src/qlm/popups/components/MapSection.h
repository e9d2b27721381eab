// One tall page of the realms map: four chapter slots, each with its title, its lit path segment
// and four scene buttons. A touch on a button opens the scene, tells that the chapter is coming
// soon, or offers the locked scene for roses; the purchase goes through the game server's
// "buyScene" and nothing is taken before its answer. Answers and popups that close after the
// section has gone find it gone and do nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/popups/SceneUnlockPurchase.h"
#include "qlm/popups/components/MapSceneButton.h"
#include "qlm/ui/QLMTextField.h"

namespace rt {
class TextureAtlas;
}

namespace qlm::popups {
class RealmsMapPopup;
}

namespace qlm::popups::components {

class MapSection : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr int CHAPTERS_PER_MAP_SECTION = 4;
    // The flair picture of the map's can't-afford popup.
    static constexpr int CANT_AFFORD_FRAME = 3;

    // The map must outlive the section (it owns it through its content).
    MapSection(int firstChapter, RealmsMapPopup& map);
    ~MapSection() override;

    int firstChapter() const { return _firstChapter; }
    const std::vector<std::unique_ptr<MapSceneButton>>& buttons() const { return _buttons; }
    ui::QLMTextField* chapterNumber(int slot) const { return _numbers[slot - 1].get(); }
    ui::QLMTextField* chapterName(int slot) const { return _names[slot - 1].get(); }

    void createButtonImages(const rt::TextureAtlas& atlas);
    void disableButtons();
    void enableButtons();
    MapSceneButton* getButton(const std::string& id) const;
    void onDispose() override;

private:
    void makeButtons();
    void makeTitles();
    void makePaths();
    void onButtonClick(MapSceneButton& button);
    void unlock(const std::string& sceneId);

    int _firstChapter;
    RealmsMapPopup& _map;
    std::vector<std::unique_ptr<MapSceneButton>> _buttons;
    std::array<std::shared_ptr<ui::QLMTextField>, 4> _numbers, _names;
    SceneUnlockPurchase _purchase;
};

}  // namespace qlm::popups::components
