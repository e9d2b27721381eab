/*
 * Builds the home bottom bar from three separately anchored groups of art, wires its buttons and
 * keeps the message bubble up to date. A click either raises a bubbling event from the bar's
 * container or goes to the neighbours object, which offers the root for the login and handles
 * invitations. The message library's event leads to `onMessages`, which is also run once at the
 * end of construction. Listeners capture the bar itself, so disposal has to clear the
 * subscriptions before it takes the buttons down.
 */
#include "qlm/iso/IsoHUDBottom.h"

#include "com/tarnwick/fluid/FluidContainer.h"
#include "qlm/QLMStage.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/iso/IsoHUDEvent.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/model/UserManager.h"

namespace qlm::iso {

using tarnwick::fluid::FluidContainer;
using tarnwick::fluid::FluidObject;
using tarnwick::ui::AnimButtonEvent;

namespace {
// The movie becomes the fluid object's content and is named after its symbol, which also makes it
// recognisable in the error that `part` throws.
std::shared_ptr<FluidObject> group(std::string_view symbol, rt::Point position, rt::Point offset) {
    auto movie = IsoHUDBar::art(symbol);
    movie->setName(std::string(symbol));
    return std::make_shared<FluidObject>(movie, position, offset);
}
// Relies on the movie being the first child of its group, as `group` builds it.
rt::DisplayObject& artOf(const FluidObject& part) {
    return *part.getChildAt(0);
}
}  // namespace

IsoHUDBottom::IsoHUDBottom() : IsoHUDBar(std::make_shared<FluidContainer>(0, 0, 0, 0)) {
    auto& frame = dynamic_cast<FluidContainer&>(*asset());
    // The relative points put the groups at the middle, left and right of the bottom edge. The
    // positive y offsets push them slightly past it: on a stage 768 high the centre group's origin
    // is at 772.
    bottomCenter = group("BottomButtons", {0.5f, 1}, {0, 4});
    bottomLeft = group("BottomButtonsLeft", {0, 1}, {0, 20});
    bottomRight = group("BottomButtonsRight", {1, 1}, {10, 10});
    for (const auto& g : {bottomCenter, bottomLeft, bottomRight}) frame.addChild(g);
    auto& centre = artOf(*bottomCenter);
    auto& left = artOf(*bottomLeft);
    auto& right = artOf(*bottomRight);

    _realmBtn =
        std::make_unique<RealmMapButton>(part(left, "MapBtn"), true, std::string(RealmMapButton::FAST_LOAD));
    dynamic_cast<rt::DisplayObjectContainer&>(left).addChild(_realmBtn->asset());
    _labels.push_back(label(part(left, "Realms_txt"), "UI_REALMS", 20, false, false));

    _shopBtn = std::make_unique<ui::QLMButton>(part(right, "BuildBtn"));
    _labels.push_back(label(part(right, "Build_txt"), "UI_BUILD", 20));
    _subs += _shopBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                        [this](rt::Event&) { raise(IsoHUDEvent::SHOP_CLICK); });

    // One row for each centre button whose label shows on hover. The row points at the member to
    // fill, so a single loop can create all three buttons.
    struct Hovered {
        std::unique_ptr<ui::QLMButton>* button;
        const char *child, *labelChild, *key;
        float size;
        bool shrink;
    };
    for (const auto& h : {Hovered{&_friendsBtn, "FriendsBtn", "Friends_txt", "UI_FRIENDS", 20, true},
                          Hovered{&_satchelBtn, "InventoryBtn", "Satchel_txt", "UI_SATCHEL", 20, false},
                          Hovered{&_inviteBtn, "AddFriendsBtn", "AddFriends_txt", "ADD_FRIENDS", 26, true}}) {
        *h.button = std::make_unique<ui::QLMButton>(part(centre, h.child));
        auto text = label(part(centre, h.labelChild), h.key, h.size, false, h.shrink);
        showOnHover(**h.button, text);
        std::weak_ptr<rt::DisplayObject> weak = text;
        // A click hides the label as well, so it is not left showing over the screen that the
        // click opens.
        _subs += (*h.button)->addEventListener(AnimButtonEvent::BUTTON_CLICK, [weak](rt::Event&) {
            if (auto l = weak.lock()) l->setVisible(false);
        });
        _labels.push_back(text);
    }
    // The social id is read at each click, so a player who logs in after the bar was built gets
    // the friends screen without a new bar. With no user or an empty id the login is requested
    // from the root; with no root the click does nothing.
    _subs += _friendsBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
        const auto* user = model::UserManager::instance().user();
        if (user && !user->socialId.empty()) {
            raise(IsoHUDEvent::FRIENDS_CLICK);
        } else if (auto* root = IsoHUDNeighbours::instance().root()) {
            root->dispatchEventWith(QLMStage::FACEBOOK_LOGIN);
        }
    });
    _subs += _satchelBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                           [this](rt::Event&) { raise(IsoHUDEvent::INVENTORY_CLICK); });
    _subs += _inviteBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                          [](rt::Event&) { IsoHUDNeighbours::instance().inviteFriends(); });

    // These two bubbles may be absent from the art, hence `findChild`; the centre bubble below is
    // required and goes through `part`.
    for (const char* hidden : {"NotificationsBubble_play"})
        if (auto b = findChild(left, hidden)) b->setVisible(false);
    if (auto b = findChild(right, "NotificationsBubble_build")) b->setVisible(false);
    _bubble = part(centre, "NotificationsBubble");
    // The bubble only informs, so it is kept from taking touches.
    _bubble->setTouchable(false);
    _bubble->setVisible(false);
    ui::QLMTextField::Style style;
    style.size = 24;
    style.bold = true;
    style.heavyDropShadow = true;
    style.hAlign = rt::HAlign::Center;
    style.vAlign = rt::VAlign::Center;
    _countTxt = ui::QLMTextField::create(nullptr, "", style);
    // Centres the count on the bubble, 4 units above its middle. For a bubble at (100, 50) of 40 x
    // 30 the pivot is (20, 15) and the position (120, 61). The pivot in the middle makes the
    // position mean the text's centre, not its corner.
    rt::Rect box = _bubble->getBounds(_bubble->parent());
    _countTxt->setSize(box.width, box.height);
    _countTxt->setPivotX(box.width / 2);
    _countTxt->setPivotY(box.height / 2);
    _countTxt->setPosition(box.x + box.width / 2, box.y + box.height / 2 - 4);
    _countTxt->setVisible(false);
    dynamic_cast<rt::DisplayObjectContainer&>(centre).addChild(_countTxt);

    const auto* user = model::UserManager::instance().user();
    // Unlike the friends click, this is decided once, at construction: a later login does not
    // bring the invite button back.
    if (!user || user->socialId.empty()) {
        auto invite = _inviteBtn->asset();
        invite->setVisible(false);
        // Moves the group right by half the hidden button's width: a button 80 wide turns the
        // offset 0 into 40.
        bottomCenter->setOffsetX(bottomCenter->offsetX() + invite->getBounds(invite->parent()).width / 2);
    }
    _subs += data::MessageLibrary::instance().addEventListener(data::MessageLibraryEvent::MESSAGES_RETRIEVED,
                                                               [this](rt::Event&) { onMessages(); });
    // Messages fetched before the bar existed raise no further event for it, so the count is read
    // once here.
    onMessages();
}

IsoHUDBottom::~IsoHUDBottom() = default;

// The event starts at the bar's container and bubbles, so listeners further up the display tree
// receive it.
void IsoHUDBottom::raise(std::string_view type) {
    IsoHUDEvent event(std::string(type), true);
    if (asset()) asset()->dispatchEvent(event);
}

// The bubble pointer is empty after disposal, which ends the call early. With no messages both
// bubble and text are hidden and the text is cleared.
void IsoHUDBottom::onMessages() {
    if (!_bubble) return;
    auto count = data::MessageLibrary::instance().messages().size();
    _bubble->setVisible(count > 0);
    _countTxt->setVisible(count > 0);
    _countTxt->setText(count > 0 ? std::to_string(count) : "");
}

std::vector<FluidObject*> IsoHUDBottom::parts() const {
    return {bottomCenter.get(), bottomLeft.get(), bottomRight.get()};
}

// A mode change slides the whole container, so for this bar the slide runs between y 0 and 200.
// Setting it back to (0, 0) undoes that shift for all three groups at once; the groups then take
// their own anchors.
void IsoHUDBottom::reposition(double stageWidth, double stageHeight) {
    asset()->setPosition(0, 0);
    for (auto* p : parts())
        p->setPosition(static_cast<float>(p->posX() * stageWidth + p->offsetX()),
                       static_cast<float>(p->posY() * stageHeight + p->offsetY()));
}

// The event may be null: the plain `refresh()` passes none, and the realms button receives it as
// it is.
void IsoHUDBottom::refresh(const events::UserStatChangeEvent* event) {
    if (_realmBtn) _realmBtn->refresh(event);
}

// The invite button is in neither this list nor the one in `disableButtons`, so locking the bar
// leaves its state alone.
void IsoHUDBottom::enableButtons() {
    for (auto* b : {_friendsBtn.get(), _shopBtn.get(), _satchelBtn.get()})
        if (b) b->enable();
    if (_realmBtn) _realmBtn->enable();
}

void IsoHUDBottom::disableButtons() {
    for (auto* b : {_friendsBtn.get(), _shopBtn.get(), _satchelBtn.get()})
        if (b) b->disable();
    if (_realmBtn) _realmBtn->disable();
}

std::shared_ptr<rt::DisplayObject> IsoHUDBottom::getButton(const std::string& name) const {
    if (name == "mapBtn" && _realmBtn && _realmBtn->realmsBtn()) return _realmBtn->realmsBtn()->asset();
    if (name == "BuildBtn" && _shopBtn) return _shopBtn->asset();
    return nullptr;
}

// Subscriptions go first, so no listener can reach a half-disposed bar. The buttons are disposed
// without their assets, which are children of the groups' art; the count text was added by this
// bar and is removed here. The base class's disposal runs last, after the bar has let go of its
// own parts.
void IsoHUDBottom::onDispose() {
    _subs.clear();
    if (_realmBtn) _realmBtn->dispose();
    _realmBtn.reset();
    for (auto* b : {&_shopBtn, &_friendsBtn, &_satchelBtn, &_inviteBtn}) {
        if (*b) (*b)->disposeButtonButNotAsset();
        b->reset();
    }
    if (_countTxt) _countTxt->removeFromParent(true);
    _countTxt.reset();
    _labels.clear();
    _bubble.reset();
    bottomCenter.reset();
    bottomLeft.reset();
    bottomRight.reset();
    IsoHUDBar::onDispose();
}

}  // namespace qlm::iso
