// The common part of the scene-unlocked and chapter-complete popups on the art "SceneUnlock": a
// title, a subtitle, the chapter's picture fetched from the content server, a looping sun beam
// behind everything, and the close, continue and third buttons. Close and continue answer CLOSE.
// A picture that arrives after the popup has gone is dropped.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/StageFacebookUserIcon.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class Texture;
}
namespace tarnwick::loading {
class ImageLoader;
}

namespace qlm::popups {

class CelebrationPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view OK = "OK";
    static constexpr std::string_view CLOSE = "CLOSE";

    // Where chapter pictures come from (an address, a bitmap); the asset loader's path and an
    // image download when none is set.
    static void setPictureSource(ui::PictureSource* source);

    ~CelebrationPopup() override;

    const std::optional<std::string>& choice() const { return _choice; }
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMButton* continueBtn() const { return _continueBtn.get(); }
    ui::QLMButton* thirdBtn() const { return _thirdBtn.get(); }
    ui::QLMTextField* titleText() const { return _title.get(); }
    ui::QLMTextField* subTitleText() const { return _subTitle.get(); }
    ui::QLMTextField* sceneNameText() const { return _sceneName.get(); }
    bool pictureArrived() const { return _picture != nullptr; }
    const std::string& picturePath() const { return _picturePath; }

    void handleResize() override;
    void onDispose() override;

protected:
    CelebrationPopup(int chapter, std::string title, std::string subTitle,
                     std::optional<std::string> sceneName, std::string thirdLabel, float thirdSize);
    void answer(std::string_view choice);

    std::unique_ptr<ui::QLMButton> _closeBtn, _continueBtn, _thirdBtn;

private:
    void onStage();
    void placeBeam();
    void onPicture(std::shared_ptr<rt::Texture> texture);

    std::optional<std::string> _choice;
    std::shared_ptr<ui::QLMTextField> _title, _subTitle, _sceneName, _thirdLabel, _continueLabel;
    std::shared_ptr<rt::DisplayObject> _sunBeam;
    std::shared_ptr<rt::Texture> _picture;
    std::string _picturePath;
    int _pictureHandle = -1;
    std::unique_ptr<tarnwick::loading::ImageLoader> _loader;
    rt::LifeToken _life;
};

}  // namespace qlm::popups
