// What the town shop and the satchel share: a full-screen popup on a symbol of the shop library
// with a paged list of panels. The list scrolls by touch on the mobile builds, snapping to whole
// pages, and its page text ("PAGE_CURR_OF_MAX", both from 1) follows every scroll; the header is
// in the header font. Each arrival on the stage takes the top bar shown then: its close button
// closes the popup, its add-roses button and its second currency button open the rose list or the
// popup's other currency list, which return to the popup when they close.
//
// Panels replaced by a rebuild are disposed at once but released only on the next frame, so that
// a rebuild asked for from inside a panel's own event never frees the panel under its dispatch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "com/tarnwick/ui/AnimPanelList.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/events/LifeToken.h"

namespace qlm::popups {

class PanelListPopup : public ui::QLMPopup {
public:
    // The currency list that the top bar's second currency button opens.
    enum class SecondList { Gold, Ink };

    ~PanelListPopup() override;

    void handleResize() override;
    void onDispose() override;

    tarnwick::ui::AnimPanelList* panelList() const { return _panelList.get(); }
    ui::QLMTextField* header() const { return _header.get(); }
    ui::QLMTextField* pageText() const { return _pageText.get(); }
    ui::QLMButton* leftArrow() const { return _left.get(); }
    ui::QLMButton* rightArrow() const { return _right.get(); }

protected:
    // The popup on the shop library's `symbol`; throws, naming `owner`, when the library is not
    // loaded.
    PanelListPopup(std::string_view symbol, std::string_view owner, SecondList second);

    // The list the popup pages; touch scrolling on the mobile builds, the page text following it.
    void usePanelList(std::shared_ptr<tarnwick::ui::AnimPanelList> list);
    // The header text over `placeholder`, in the header font, 57 point.
    void makeHeader(const std::shared_ptr<rt::DisplayObject>& placeholder, const std::string& text);
    // The page text over `placeholder`, 20 point.
    void makePageText(const std::shared_ptr<rt::DisplayObject>& placeholder);
    virtual void refreshPageText();
    // On each arrival on the stage: the list's clipping, the top bar's buttons, the page text and
    // the resize handling.
    virtual void onArrival();
    // Takes the panels off the list and drops their listeners (`_panelSubs`): the list disposes
    // them now, and the popup releases them on the next frame.
    template <class... Panels>
    void dropPanels(std::vector<std::shared_ptr<Panels>>&... panels) {
        _panelSubs.clear();
        (retire(panels), ...);
        if (_panelList) _panelList->removePanels();
        releaseRetiredLater();
    }
    // Runs `act` on the next frame, unless the popup is gone by then.
    void later(std::function<void()> act);
    void openList(bool roses);

    std::shared_ptr<tarnwick::ui::AnimPanelList> _panelList;
    std::shared_ptr<ui::QLMButton> _left, _right;
    std::shared_ptr<ui::QLMTextField> _header, _pageText;
    rt::SubscriptionBag _panelSubs, _topBarSubs;

private:
    template <class Panel>
    void retire(std::vector<std::shared_ptr<Panel>>& panels) {
        for (auto& p : panels) _retired.push_back(std::move(p));
        panels.clear();
    }
    void releaseRetiredLater();

    SecondList _second;
    std::vector<tarnwick::ui::AnimPanelList::Panel> _retired;
    rt::Subscription _stageSub, _scrollSub;
    rt::LifeToken _life;
};

}  // namespace qlm::popups
