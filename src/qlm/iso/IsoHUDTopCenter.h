// The upper centre of the town HUD: the town's name, the enchantment bar's texts with the tree that
// explains enchantment, and, while the player visits a friend, the friend's picture (the made-up
// friend's is the library's "Doz"). The name is the player's first name, else the platform user's
// name, which a name longer than 20 characters replaces with "YOUR_FOREST".
#pragma once

#include <memory>
#include <string>

#include "qlm/iso/IsoHUDBar.h"

namespace qlm::ui {
class EnchantmentProgressBar;
class StageFacebookUserIcon;
}  // namespace qlm::ui
namespace qlm::events {
class UserStatChangeEvent;
}

namespace qlm::iso {

class IsoHUDTopCenter : public IsoHUDBar {
public:
    static constexpr float FLUID_OFFSET_Y = -25;
    static constexpr size_t LONGEST_USER_NAME = 20;
    static constexpr int MADE_UP_FRIEND_ID = -100;

    IsoHUDTopCenter();
    ~IsoHUDTopCenter() override;

    // The town's name for the player now.
    static std::string townName();
    ui::EnchantmentProgressBar* enchantProgressBar() const { return _enchantProgressBar.get(); }
    void refresh() override { refresh(nullptr); }
    void refresh(const events::UserStatChangeEvent* event);
    void onSocialUserUpdate();
    // "PLAYERS_FOREST" with the name.
    void setTownTxt(const std::string& name);
    const std::shared_ptr<ui::QLMTextField>& townTxt() const { return _townTxt; }
    void visit();
    void home();
    void enableButtons() override;
    void disableButtons() override;

    rt::DisplayObject* friendImage() const { return _friendImageDefault.get(); }
    rt::DisplayObject* friendImageBorder() const { return _friendImageBorder.get(); }
    rt::DisplayObject* friendBackground() const { return _friendBackground.get(); }
    rt::DisplayObject* visitBackground() const { return _visitBG.get(); }
    rt::DisplayObject* homeBackground() const { return _homeBG.get(); }
    rt::DisplayObject* tree() const { return _tree.get(); }
    const std::shared_ptr<ui::QLMTextField>& enchantmentTxt() const { return _enchantmentTxt; }
    ui::StageFacebookUserIcon* friendPicture() const { return _curFriendImage.get(); }

    void onDispose() override;

    float fluidOffsetY = FLUID_OFFSET_Y;

private:
    void showName(const std::string& text);
    void onTreeTouch(rt::Event& event);
    void showVisit(bool on);

    std::shared_ptr<rt::DisplayObject> _asset;
    std::unique_ptr<ui::EnchantmentProgressBar> _enchantProgressBar;
    std::shared_ptr<ui::QLMTextField> _townTxt, _enchantmentTxt;
    std::shared_ptr<rt::DisplayObject> _tree, _treeBackground, _homeBG, _visitBG;
    std::shared_ptr<rt::DisplayObject> _friendImageDefault, _friendImageBorder, _friendBackground;
    std::shared_ptr<rt::DisplayObject> _nameBox;
    std::unique_ptr<ui::StageFacebookUserIcon> _curFriendImage;
    std::shared_ptr<rt::Texture> _defaultTexture;
    rt::Subscription _treeTouch;
};

}  // namespace qlm::iso
