/*
 * Runs a three-tab menu in which every change of tab goes through `setSubgroupByButton`, whether
 * it comes from a press or from `setSubgroup`. That method starts the marker's slide and raises
 * the event in the same call, so listeners switch content without waiting for the animation. The
 * tabs are told apart by pointer. The message count is read from the shared library only when
 * `updateRedTag` is called; the menu does not listen for changes, so its owner has to call that
 * after messages come or go.
 */
#include "qlm/popups/components/FriendsSubgroupMenu.h"

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/popups/events/FriendsSubgroupSelectEvent.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups::components {

using events::FriendsSubgroupSelectEvent;

FriendsSubgroupMenu::FriendsSubgroupMenu(std::shared_ptr<rt::DisplayObject> movie)
    : AnimMovieWrapper(std::move(movie)) {
    auto& loc = tarnwick::utils::Localization::instance();
    // One style serves all the labels; the count text later reuses it with a smaller size.
    ui::QLMTextField::Style label;
    label.size = 22;
    label.bold = true;
    label.hAlign = rt::HAlign::Center;
    label.vAlign = rt::VAlign::Center;
    label.heavyDropShadow = true;
    _friendsTxt =
        ui::QLMTextField::create(child("FriendTxt"), loc.getString("FRIENDS_BANNER_FRIENDS"), label);
    _messagesTxt =
        ui::QLMTextField::create(child("MessageTxt"), loc.getString("FRIENDS_BANNER_MESSAGES"), label);
    _giftTxt = ui::QLMTextField::create(child("GiftTxt"), loc.getString("FRIENDS_BANNER_GIFTS"), label);
    // The labels must not catch touches meant for the tabs beneath them.
    for (auto* text : {_friendsTxt.get(), _messagesTxt.get(), _giftTxt.get()}) text->setTouchable(false);

    // Makes one tab, or gives null when the art lacks it; a missing tab can then not be opened by
    // press or by name.
    auto tab = [this](const char* name) -> std::shared_ptr<ui::QLMButton> {
        auto movie = child(name);
        if (!movie) return nullptr;
        auto button = std::make_shared<ui::QLMButton>(movie);
        button->clickSFX = std::string(tarnwick::loading::AssetKeys::WOOD_TAB_CLICK);
        button->overSFX = std::string(tarnwick::loading::AssetKeys::WOOD_TAB_OVER);
        // The handler holds a plain pointer, because a shared one stored in the button's own
        // listener would keep the button alive for ever.
        const ui::QLMButton* pressed = button.get();
        _subs += button->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                          [this, pressed](rt::Event&) { setSubgroupByButton(pressed); });
        return button;
    };
    _friendsBtn = tab("FriendsBtn");
    _messagesBtn = tab("MessagesBtn");
    _giftBtn = tab("GiftBtn");

    // The count is a separate text laid over the tag. It takes the tag's bounds as its own size
    // and position: a tag covering 30 by 30 at 200, 10 gets a text of the same size at the same
    // place. The bounds are in the space of the tag's parent, so they fit while the tag sits
    // directly in the container.
    _redTag = child("RedTag");
    if (_redTag) {
        label.size = 20;
        _countTxt = ui::QLMTextField::create(nullptr, "", label);
        _countTxt->setAutoScale(false);
        _countTxt->setTouchable(false);
        if (auto* c = container()) c->addChild(_countTxt);
        rt::Rect b = _redTag->getBounds(_redTag->parent());
        _countTxt->setSize(b.width, b.height);
        _countTxt->setPosition(b.x, b.y);
    }
    _openTab = child("OpenTab");
    // The marker overlaps the tabs as it slides and must not block presses on them.
    if (_openTab) _openTab->setTouchable(false);
    // Comes last because it needs both tag and count text in place.
    updateRedTag();
}

FriendsSubgroupMenu::~FriendsSubgroupMenu() = default;

// Tag and number are shown and hidden together: with 3 messages both appear and the text reads
// "3", with none both vanish.
void FriendsSubgroupMenu::updateRedTag() {
    if (isDisposed()) return;
    size_t count = data::MessageLibrary::instance().messages().size();
    if (_countTxt) {
        _countTxt->setText(std::to_string(count));
        _countTxt->setVisible(count > 0);
    }
    if (_redTag) _redTag->setVisible(count > 0);
}

bool FriendsSubgroupMenu::redTagShown() const {
    return _redTag && _redTag->visible() && _countTxt && _countTxt->visible();
}

// Raises the tab's event just as a press would, so a listener that calls this from its own handler
// for the same tab would loop.
void FriendsSubgroupMenu::setSubgroup(const std::string& name) {
    if (name == "friends") setSubgroupByButton(_friendsBtn.get());
    if (name == "messages") setSubgroupByButton(_messagesBtn.get());
    if (name == "gifts") setSubgroupByButton(_giftBtn.get());
}

void FriendsSubgroupMenu::setSubgroupByButton(const ui::QLMButton* button) {
    if (isDisposed() || !button) return;
    if (_openTab && button->asset()) {
        auto& juggler = tarnwick::ui::StageContext::juggler();
        // A slide still running is removed first, or two tweens would both write the marker's x.
        // The new one starts from wherever the marker stands, so a quick second press turns it
        // round without a jump.
        juggler.removeTweens(_openTab);
        auto tween = std::make_shared<rt::Tween>(_openTab, MARKER_SECONDS, "ease-out");
        rt::DisplayObject* marker = _openTab.get();
        // Only x is animated, towards the tab art's x at the time of the press: a marker at 40 and
        // a tab at 200 give a slide of 160 in 0.2 seconds.
        tween->animate([marker] { return marker->x(); }, [marker](float x) { marker->setX(x); },
                       button->asset()->x());
        juggler.add(tween);
    }
    // Gifts is the fallback, which is exact as long as only the three tabs are passed in.
    std::string_view type = button == _friendsBtn.get()    ? FriendsSubgroupSelectEvent::FRIENDS_CLICK
                            : button == _messagesBtn.get() ? FriendsSubgroupSelectEvent::MESSAGES_CLICK
                                                           : FriendsSubgroupSelectEvent::GIFT_CLICK;
    FriendsSubgroupSelectEvent event(type);
    dispatchEvent(event);
}

void FriendsSubgroupMenu::onDispose() {
    if (isDisposed()) return;
    _subs.clear();
    // The juggler is shared and outlives the menu, so a running slide has to be taken off it
    // before the marker is released.
    if (_openTab) tarnwick::ui::StageContext::juggler().removeTweens(_openTab);
    for (auto* b : {_friendsBtn.get(), _messagesBtn.get(), _giftBtn.get()})
        if (b) b->dispose();
    for (auto* text : {_friendsTxt.get(), _messagesTxt.get(), _giftTxt.get(), _countTxt.get()})
        if (text) text->removeFromParent(true);
    _redTag.reset();
    _openTab.reset();
}

}  // namespace qlm::popups::components
