// The popup over a friend's town once it has loaded for a visit: the welcome, the friend's picture
// (the guide character's portrait from the art, with no download), what the visit paid (+50 gold,
// +2 ink; the one reward alone stands in the middle) and, when it paid anything, a share of the
// visit on the social network. Without a social-network login the share asks the root for the
// login and the popup stays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qlm/persist/QLMFriend.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/StageFacebookUserIcon.h"
#include "runtime/particles/ParticleSystem.h"

namespace qlm::popups {

class VisitRewardPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "VisitPopup";
    static constexpr std::string_view SHARE_NAME = "Visit_Friend";

    VisitRewardPopup(bool goldPaid = false, bool inkPaid = false, persist::QLMFriend friendRecord = {});
    ~VisitRewardPopup() override;

    void handleResize() override;
    void onDispose() override;

    const std::string& shareTitle() const { return _shareTitle; }
    const std::string& shareBody() const { return _shareBody; }
    const std::string& shareImage() const { return _shareImage; }
    ui::QLMButton* shareButton() const { return _shareBtn.get(); }
    ui::QLMButton* closeButton() const { return _closeBtn.get(); }
    ui::StageFacebookUserIcon* picture() const { return _picture.get(); }
    const std::shared_ptr<rt::DisplayObject>& sunBeam() const { return _sunBeam; }
    const std::shared_ptr<rt::particles::ParticleSystem>& emitter() const { return _emitter; }
    // The text that took the place of a child ("Welcome_txt", "GoldRewardText", ...), or nullptr.
    ui::QLMTextField* text(std::string_view child) const;

private:
    void readShareTexts();
    void onStage();
    void place();
    void onShare();

    bool _gold, _ink;
    persist::QLMFriend _friend;
    std::string _shareTitle, _shareBody, _shareImage;
    std::unique_ptr<ui::StageFacebookUserIcon> _picture;
    std::shared_ptr<rt::DisplayObject> _sunBeam;
    std::shared_ptr<rt::particles::ParticleSystem> _emitter;
    std::vector<std::pair<std::string, std::shared_ptr<ui::QLMTextField>>> _texts;
    std::shared_ptr<ui::QLMButton> _shareBtn, _closeBtn;
    bool _shown = false;
};

}  // namespace qlm::popups
