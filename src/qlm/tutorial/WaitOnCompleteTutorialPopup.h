// A narrator popup beside a town object under construction. While the object is being built the
// button is hidden; when its build timer runs out, or its construction is finished at once with
// roses, the button shows, and its first press turns the popup to the done header, text and
// expression (with that expression's voice); the second press closes it. Beside an object that is
// not under construction, or with no object at all, the button closes the popup at once.
//
// Placement: centred at the UI scale, then, with an object, the popup's centre stands left of
// the object by half the popup's and half the object's width, kept inside the screen (at most
// half the narrator's width from the right edge, the popup's left edge at least on the left one).
#pragma once

#include <memory>
#include <string>

#include "qlm/tutorial/TutorialPopup.h"

namespace qlm::iso {
class QLMIsoObjectTileView;
}

namespace qlm::tutorial {

class WaitOnCompleteTutorialPopup : public TutorialPopup {
public:
    WaitOnCompleteTutorialPopup(int expression, const std::string& text, const std::string& buttonText,
                                const std::string& header,
                                std::shared_ptr<iso::QLMIsoObjectTileView> waitTile, int onCompleteExpression,
                                const std::string& onCompleteHeader, const std::string& onCompleteText);
    ~WaitOnCompleteTutorialPopup() override;

    void scaleAndCenterPopup() override;
    void onPopupShown() override;
    void onDispose() override;

    bool showingDoneState() const { return _doneShown; }

private:
    void onConstructionDone();
    void showDoneState();

    std::weak_ptr<iso::QLMIsoObjectTileView> _waitTile;
    int _onCompleteExpression;
    std::string _onCompleteHeader, _onCompleteText;
    bool _doneShown = false;
    rt::SubscriptionBag _tileSubs;
};

}  // namespace qlm::tutorial
