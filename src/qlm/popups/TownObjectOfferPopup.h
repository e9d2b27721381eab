// A question about one town object for roses, on the shop library's "LockedIsoPopup" art: a title,
// two lines of explanation, the price, the object's name and its drawing over the town, dimmed
// behind. It never charges: the opener reads `choice` on its close event. The drawing is made once,
// when the popup first reaches the stage, and released when the popup is disposed.
#pragma once

#include <memory>
#include <string>

#include "qlm/data/TownObjectInfo.h"
#include "qlm/popups/QuestionPopup.h"
#include "qlm/popups/components/TownObjectIcon.h"

namespace qlm::popups {

class TownObjectOfferPopup : public QuestionPopup {
public:
    static constexpr std::string_view SYMBOL = "LockedIsoPopup";
    // How much larger than the tile icon's own size the object is drawn.
    static constexpr float ICON_EXTRA_SCALE = 0.2f;

    struct Texts {
        std::string title;     // "Locked_txt", in the title font
        std::string subtitle;  // "LockedLevel_txt"
        std::string offer;     // "Purchase_txt"
        int price = 0;         // "cost_txt", in roses
    };

    ~TownObjectOfferPopup() override;

    const data::TownObjectInfo& info() const { return _info; }
    components::TownObjectIcon* icon() const { return _icon.get(); }

    void onDispose() override;

protected:
    TownObjectOfferPopup(data::TownObjectInfo info, const Texts& texts);

private:
    void makeIcon();

    data::TownObjectInfo _info;
    std::unique_ptr<components::TownObjectIcon> _icon;
    bool _iconTried = false;
    rt::Subscription _stageSub;
};

}  // namespace qlm::popups
