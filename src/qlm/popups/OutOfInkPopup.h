// Shown over a scene screen whose play or replay needs more ink than the player has, on the generic
// popup library's "OutOfInk" at the device UI scale. A player holding an "Energy10" or "Energy50"
// bottle when it is made gets the refill mode: the main button pours one bottle (the ink flies from
// the popup's bottle to the top bar for 1.5 s; then the popup closes and the "Energy10" bottle, or
// else the "Energy50" one, is consumed, however often the button was pressed). Anyone else gets the
// get-more mode: the main button closes the popup and sends its opener, when the opener is a screen
// with an ink list, to that list. The close button only closes. While it is open the top bar's
// buttons are disabled.
#pragma once

#include <memory>
#include <string>

#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::popups {

class OutOfInkPopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "OutOfInk";
    static constexpr std::string_view SMALL_BOTTLE = "Energy10";
    static constexpr std::string_view LARGE_BOTTLE = "Energy50";

    enum class Mode { Refill, GetMore };

    // `opener`: the screen it is shown over; none for an opener without an ink list.
    explicit OutOfInkPopup(std::shared_ptr<ui::QLMPopup> opener);
    ~OutOfInkPopup() override;

    Mode mode() const { return _mode; }
    ui::QLMButton* closeBtn() const { return _closeBtn.get(); }
    ui::QLMButton* mainBtn() const { return _mainBtn.get(); }
    ui::QLMTextField* titleTxt() const { return _title.get(); }
    ui::QLMTextField* messageTxt() const { return _message.get(); }

    void close() override;
    void onDispose() override;

private:
    void onRefill();
    void onGetMore();

    std::weak_ptr<ui::QLMPopup> _opener;
    Mode _mode;
    bool _pouring = false;
    std::unique_ptr<ui::QLMButton> _closeBtn, _mainBtn;
    std::shared_ptr<ui::QLMTextField> _title, _message;
};

}  // namespace qlm::popups
