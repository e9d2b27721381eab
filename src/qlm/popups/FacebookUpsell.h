// The plain invitation to connect the social network, shown when a feature that needs it is used
// without it: the given library's "FacebookUpsell" (the root passes its loader library), fitted to
// the screen, in the style of the first-time choice. The social-network button closes and
// announces FACEBOOK (the root runs the social login); the close button only closes.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace rt::anim {
class Library;
}

namespace qlm::popups {

class FacebookUpsell : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "FacebookUpsell";
    static constexpr std::string_view FACEBOOK = "FACEBOOK";
    static constexpr int INFO_LINES = 4;

    explicit FacebookUpsell(const std::shared_ptr<rt::anim::Library>& library);
    ~FacebookUpsell() override;

    ui::QLMButton* facebookBtn() const { return _facebookBtn.get(); }
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMTextField* descriptionTxt() const { return _description.get(); }
    ui::QLMTextField* infoTxt(int i) const { return _info.at(static_cast<size_t>(i)).get(); }
    ui::QLMTextField* facebookTxt() const { return _facebookTxt.get(); }

    void onDispose() override;

private:
    std::shared_ptr<ui::QLMTextField> _description, _facebookTxt;
    std::array<std::shared_ptr<ui::QLMTextField>, INFO_LINES> _info;
    std::unique_ptr<ui::QLMButton> _facebookBtn, _closeBtn;
};

}  // namespace qlm::popups
