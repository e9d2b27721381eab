// The modal screen of a store purchase under way: a looping stopwatch over a dark backdrop and a
// text. Pending, it has no button and only the payment handler closes it; showing an error, its
// OK button closes it. Its parts are released on the first close; later closes only reach the
// base's (which closes once).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/ScaledTextButton.h"

namespace rt {
class Quad;
namespace anim {
class Movie;
}
}  // namespace rt

namespace qlm::popups {

class WaitingForPurchasePopup : public ui::QLMPopup {
public:
    static constexpr std::string_view SYMBOL = "LostConnection";
    static constexpr float BACKDROP_ALPHA = 0.7f;

    WaitingForPurchasePopup();
    ~WaitingForPurchasePopup() override;

    void handleResize() override;
    void DisplayPending();
    void DisplayError(const std::string& message);
    void close() override;
    void onDispose() override;

    // Shows a pending popup over the current screen (the payment handlers' waiting screen) and
    // gives what closes it; the closer does nothing once the popup has gone. A popup shown over the
    // waiting screen meanwhile moves to the screen beneath when the closer closes it.
    static std::function<void()> showPending();

    ui::ScaledTextButton* okButton() const { return _okButton.get(); }
    ui::QLMTextField* reconnectText() const { return _reconnectText.get(); }
    rt::Quad* backdrop() const { return _backgroundQuad.get(); }
    rt::anim::Movie* stopwatch() const { return _stopwatch.get(); }

private:
    void release();

    std::shared_ptr<rt::anim::Movie> _stopwatch;
    std::shared_ptr<rt::Quad> _backgroundQuad;
    std::unique_ptr<ui::ScaledTextButton> _okButton;
    std::shared_ptr<ui::QLMTextField> _reconnectText;
    rt::Subscription _okSub;
    bool _released = false;
};

}  // namespace qlm::popups
