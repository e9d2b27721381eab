/*
 * Shows one gift as a panel with name, prompt, icon and send button, all set up in the constructor
 * from the gift record. A click sends that record in an event on the panel's movie, and the actual
 * sending is left to whoever listens. The art uses the same part names as FriendsPanel, so
 * "VisitBtn" is the send button here and the parts meant for a friend are hidden.
 */
#include "qlm/popups/components/GiftPanel.h"

#include <stdexcept>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/components/ItemIcons.h"
#include "qlm/popups/events/SendGiftEvent.h"

namespace qlm::popups::components {

namespace {

// Throws while the base is being built, so no half-made panel can result.
std::shared_ptr<rt::DisplayObject> panelMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, GiftPanel::SYMBOL);
    if (!movie) throw std::logic_error("[GiftPanel] the town HUD library is not loaded");
    return movie;
}

}  // namespace

GiftPanel::GiftPanel(persist::GiftItem giftItem)
    : AnimMovieWrapper(panelMovie()), _gift(std::move(giftItem)) {
    auto& loc = tarnwick::utils::Localization::instance();
    if (auto bg = child("FriendBG")) bg->setTouchable(true);
    // `displayName` is a key for the string table, not the text to show. A record without an item
    // gives an empty name and id, and the panel is still built.
    std::string name = _gift.item ? loc.getString(_gift.item->displayName) : std::string();
    std::string id = _gift.item ? _gift.item->internalId : std::string();

    if (auto place = child("PrimaryTxt")) {
        // The placeholder is measured before the text replaces it. The name gets 60 percent of its
        // width and twice its height, so 200 by 30 becomes 120 by 60.
        float w = place->width(), h = place->height();
        ui::QLMTextField::Style style;
        style.size = 40;
        style.bold = true;
        _nameTxt = ui::QLMTextField::create(place, name, style);
        _nameTxt->setSize(w * 0.6f, h * 2);
    }
    // Gifts have no second line, so its placeholder is hidden rather than left showing.
    if (auto place = child("SecondaryTxt")) place->setVisible(false);
    ui::QLMTextField::Style give;
    give.size = 20;
    give.bold = true;
    give.heavyDropShadow = true;
    // The prompt is built around the name found above, which is why that lookup comes first.
    _giveTxt = ui::QLMTextField::create(child("FriendTxt"),
                                        loc.getString("FRIENDS_GIVE_ITEM_TO_FRIEND", {{"item", name}}), give);
    if (auto place = child("VisitBtn")) {
        _sendBtn = std::make_shared<ui::QLMButton>(place, loc.getString("FRIENDS_SEND"), 24);
        _subs += _sendBtn->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                            [this](rt::Event&) { onSendClicked(); });
    }
    // The icon is chosen by the item's internal id, which does not change with the language.
    ItemIcons::show(*this, id);
    for (auto hidden : {"FBIcon", "RedIcon"})
        if (auto c = child(hidden)) c->setVisible(false);
}

GiftPanel::~GiftPanel() = default;

void GiftPanel::onSendClicked() {
    if (isDisposed()) return;
    events::SendGiftEvent event(events::SendGiftEvent::SEND_GIFT, _gift);
    // Sent from the movie so that it can travel up the display tree; the event itself lasts only
    // for this call.
    asset()->dispatchEvent(event);
}

// The click handler goes before the button it belongs to. The button is disposed but its pointer
// stays set, while the texts are both removed and dropped.
void GiftPanel::onDispose() {
    if (isDisposed()) return;
    _subs.clear();
    if (_sendBtn) _sendBtn->dispose();
    for (auto* text : {_nameTxt.get(), _giveTxt.get()})
        if (text) text->removeFromParent(true);
    _nameTxt.reset();
    _giveTxt.reset();
}

}  // namespace qlm::popups::components
