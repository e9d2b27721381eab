// The bottom of the town screen at home: on the left the realms-map button with its ring, on the
// right the shop, in the centre the friends, satchel and invite buttons with the bubble counting the
// message centre's messages. Its three groups are anchored to the bottom corners and centre of the
// screen; the buttons ask the game root for screens by bubbling `IsoHUDEvent`s. A player without a
// social-network id has no invite button, and friends starts the social-network login instead.
#pragma once

#include <memory>
#include <vector>

#include "qlm/iso/IsoHUDBar.h"
#include "qlm/iso/RealmMapButton.h"

namespace qlm::events {
class UserStatChangeEvent;
}

namespace qlm::iso {

class IsoHUDBottom : public IsoHUDBar {
public:
    IsoHUDBottom();
    ~IsoHUDBottom() override;

    void reposition(double stageWidth, double stageHeight) override;
    void refresh() override { refresh(nullptr); }
    void refresh(const events::UserStatChangeEvent* event);
    void enableButtons() override;
    void disableButtons() override;
    // "mapBtn": the realms-map button; "BuildBtn": the shop button; none for any other name.
    std::shared_ptr<rt::DisplayObject> getButton(const std::string& name) const override;
    RealmMapButton* realmBtn() const { return _realmBtn.get(); }

    ui::QLMButton* shopBtn() const { return _shopBtn.get(); }
    ui::QLMButton* friendsBtn() const { return _friendsBtn.get(); }
    ui::QLMButton* satchelBtn() const { return _satchelBtn.get(); }
    ui::QLMButton* inviteBtn() const { return _inviteBtn.get(); }
    const std::shared_ptr<rt::DisplayObject>& bubble() const { return _bubble; }
    const std::shared_ptr<ui::QLMTextField>& countTxt() const { return _countTxt; }
    // The three groups, centre, left, right.
    std::vector<tarnwick::fluid::FluidObject*> parts() const;

    void onDispose() override;

    std::shared_ptr<tarnwick::fluid::FluidObject> bottomCenter, bottomLeft, bottomRight;

private:
    void onMessages();
    void raise(std::string_view type);

    std::unique_ptr<RealmMapButton> _realmBtn;
    std::unique_ptr<ui::QLMButton> _shopBtn, _friendsBtn, _satchelBtn, _inviteBtn;
    std::shared_ptr<rt::DisplayObject> _bubble;
    std::shared_ptr<ui::QLMTextField> _countTxt;
    std::vector<std::shared_ptr<ui::QLMTextField>> _labels;
};

}  // namespace qlm::iso
