// The base of the three currency lists: the full-screen "PurchaseUI" screen with the currency strip,
// the offers three to a page, the strip's buttons that hop between the lists, and the return to
// the popup that opened the first list of a chain of hops (kept alive meanwhile, shown again once
// when the last list closes). A touched offer priced in roses goes through the can't-afford or
// the confirmation popup; the price that the confirmation shows is the price tested and taken.
// A real-money offer goes to `handleRosesPurchase`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/ui/AnimPanelList.h"
#include "qlm/data/Item.h"
#include "qlm/popups/components/PurchasePanel.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/events/LifeToken.h"

namespace qlm::popups {

class PurchasePopup : public ui::QLMPopup {
public:
    enum class Kind { Roses, Gold, Ink };
    static constexpr std::string_view SYMBOL = "PurchaseUI";

    PurchasePopup(std::shared_ptr<ui::QLMPopup> from = nullptr, const std::string& header = "");
    ~PurchasePopup() override;

    std::shared_ptr<ui::QLMPopup> from;

    void handleResize() override;
    void close() override;
    void onPopupShown() override;
    void onDispose() override;

    tarnwick::ui::AnimPanelList* panelList() const { return _panelList.get(); }
    ui::QLMTextField* pageText() const { return _pageText.get(); }
    ui::QLMTextField* header() const { return _header.get(); }
    // The offers in list order.
    std::vector<const components::PurchasePanel*> panels() const;

    // Makes the list of that kind (it takes `from`'s own popup to return to when `from` is a list).
    static std::shared_ptr<PurchasePopup> make(Kind kind, std::shared_ptr<ui::QLMPopup> from);
    // Shows again the screen a list was opened from (the realms map is built anew).
    static void returnTo(std::shared_ptr<ui::QLMPopup> back);

protected:
    virtual void onAddedToStage();
    virtual Kind kind() const = 0;
    // The flair frame of the can't-afford popup of this list.
    virtual int cantAffordFrame() const { return 3; }
    void addPurchasePanel(std::shared_ptr<components::PurchasePanel> panel);
    void onOfferTouched(const data::Item& item);
    void confirmationPopup(const data::Item& item);
    // After a confirmed offer priced in roses, at the confirmed price; the base closes the list.
    virtual void handlePurchase(const data::Item& item, int price);
    virtual void handleRosesPurchase(const data::Item& item);
    void switchTo(Kind kind);
    void later(std::function<void(PurchasePopup&)> act);
    void unwireTopBar();
    void refreshPageText();

    std::shared_ptr<tarnwick::ui::AnimPanelList> _panelList;
    std::shared_ptr<ui::QLMTextField> _header, _pageText;
    std::vector<std::shared_ptr<components::PurchasePanel>> _panels;
    rt::SubscriptionBag _topBarSubs, _overlaySubs;
    rt::LifeToken _life;
    std::shared_ptr<tarnwick::ui::AnimButton> _left, _right;

private:
    rt::Subscription _stageSub, _scrollSub;
};

}  // namespace qlm::popups
