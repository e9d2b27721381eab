// Tells the player that a town object is locked until a level (written one above the level index)
// and offers to buy it at once for roses. It never charges: the opener reads `choice` on its close
// event. The object's drawing is made once, when the popup first reaches the stage.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "qlm/data/TownObjectInfo.h"
#include "qlm/popups/components/TownObjectIcon.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class LockedIsoPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view OK = "OK";
    static constexpr std::string_view CLOSE = "CLOSE";
    static constexpr std::string_view SYMBOL = "LockedIsoPopup";

    explicit LockedIsoPopup(data::TownObjectInfo info);
    ~LockedIsoPopup() override;

    const data::TownObjectInfo& info() const { return _info; }
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMButton* buyBtn() const { return _buyBtn.get(); }
    const std::optional<std::string>& choice() const { return _choice; }
    components::TownObjectIcon* icon() const { return _icon.get(); }
    // The text made on the child `name` ("LockedLevel_txt", "cost_txt", ...); null when none.
    ui::QLMTextField* text(const std::string& name) const;

    void dispose() override;

private:
    void answer(std::string_view choice);
    void makeIcon();

    data::TownObjectInfo _info;
    std::unique_ptr<ui::QLMButton> _closeBtn, _buyBtn;
    std::map<std::string, std::shared_ptr<ui::QLMTextField>> _texts;
    std::unique_ptr<components::TownObjectIcon> _icon;
    std::optional<std::string> _choice;
    bool _iconTried = false;
    rt::Subscription _stageSub;
};

}  // namespace qlm::popups
