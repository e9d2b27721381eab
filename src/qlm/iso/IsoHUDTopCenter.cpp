/*
 * Runs the panel at the top centre of the town screen: the town's name, the enchantment bar, the
 * tree with its hover label and popup, and the friend's picture during a visit. The constructor
 * picks the parts out of the art and subscribes to appeal changes and, if there is a game root, to
 * updates of the social user. Those events redraw the bar and the name, while visit and home
 * switch the friend parts on and off.
 */
#include "qlm/iso/IsoHUDTopCenter.h"

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStage.h"
#include "qlm/events/UserStatChangeEvent.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/ExplanationPopups.h"
#include "qlm/ui/EnchantmentProgressBar.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/StageFacebookUserIcon.h"
#include "runtime/display/Image.h"
#include "runtime/events/TouchEvent.h"

namespace qlm::iso {

namespace {
constexpr uint32_t NAME_COLOUR = 0xF0C873;
}

IsoHUDTopCenter::IsoHUDTopCenter() : IsoHUDBar(art("TopCenter"), {0.5f, 0}, {0, FLUID_OFFSET_Y}) {
    _asset = fluid()->getChildAt(0);
    const auto& panel = *_asset;
    _homeBG = part(panel, "TopCenterBackground");
    _homeBG->setTouchable(false);
    _visitBG = part(panel, "TopCenterBackground_Visit");
    _friendImageDefault = part(panel, "FriendImage");
    _friendImageBorder = part(panel, "FriendImageBorder");
    _friendBackground = part(panel, "FriendBackground");
    // visit writes other textures into this same image, so the original is kept here to be put
    // back for the next friend.
    if (auto* image = dynamic_cast<rt::Image*>(_friendImageDefault.get())) _defaultTexture = image->texture();
    showVisit(false);

    // The text box in the art is hidden and serves only as the position for the field that
    // showName builds, so it must be found before showName is called.
    _nameBox = part(panel, "TownName_txt");
    _nameBox->setVisible(false);
    showName(townName());

    _enchantProgressBar = std::make_unique<ui::EnchantmentProgressBar>(part(panel, "ProgressBar"));
    _enchantProgressBar->setTextYOffset(-3);
    _enchantProgressBar->image().setVisible(false);

    _tree = part(panel, "Tree");
    _treeBackground = part(panel, "TreeTxtBackground");
    _enchantmentTxt = label(part(panel, "TreeTxt"), "ENCHANTMENT", 16);
    _enchantmentTxt->setVisible(false);
    _treeBackground->setVisible(false);
    enableButtons();

    _subs += model::UserManager::instance().addEventListener(
        events::UserStatChangeEvent::APPEAL_CHANGE,
        [this](rt::Event& e) { refresh(dynamic_cast<const events::UserStatChangeEvent*>(&e)); });
    if (auto* root = IsoHUDNeighbours::instance().root())
        _subs += root->addEventListener(QLMStage::SOCIAL_USER_UPDATED,
                                        [this](rt::Event&) { onSocialUserUpdate(); });
}

IsoHUDTopCenter::~IsoHUDTopCenter() = default;

std::string IsoHUDTopCenter::townName() {
    auto& text = tarnwick::utils::Localization::instance();
    const auto* user = model::UserManager::instance().user();
    std::string first = user ? user->firstName : "";
    std::string name = first;
    // The player's first name is preferred, whatever its length. Only the platform user name is
    // limited: one longer than LONGEST_USER_NAME gives the general "YOUR_FOREST" text instead.
    if (first.empty()) {
        const auto& platformUser = halcyra::platform::P2::instance().userData();
        name = platformUser ? platformUser->userName : "";
        if (name.size() > LONGEST_USER_NAME) return text.getString("YOUR_FOREST");
    }
    return text.getString("PLAYERS_FOREST", {{"player", name}});
}

void IsoHUDTopCenter::showName(const std::string& value) {
    auto& panel = dynamic_cast<rt::DisplayObjectContainer&>(*_asset);
    // The field is built anew on each call, so the old one has to leave the panel first or two
    // names would lie on top of each other.
    if (_townTxt) _townTxt->removeFromParent(true);
    ui::QLMTextField::Style style;
    style.size = 34;
    style.color = NAME_COLOUR;
    style.font = "Bocklin";
    style.hAlign = rt::HAlign::Center;
    style.vAlign = rt::VAlign::Center;
    _townTxt = ui::QLMTextField::create(nullptr, value, style);
    // The field takes 70% of the home background's width and a third of its height, with its pivot
    // in the middle so that it sits centred on the name box. A background of 300 by 90 gives a
    // field of 210 by 30 with its pivot at (105, 15).
    rt::Rect bounds = _homeBG->getBounds(_asset.get());
    float w = bounds.width * 0.7f, h = bounds.height / 3;
    _townTxt->setSize(w, h);
    _townTxt->setPivotX(w / 2);
    _townTxt->setPivotY(h / 2);
    _townTxt->setPosition(_nameBox->x(), _nameBox->y());
    panel.addChild(_townTxt);
}

void IsoHUDTopCenter::onSocialUserUpdate() {
    // Disposal releases _asset, which showName dereferences.
    if (isDisposed()) return;
    showName(townName());
}

// Swaps the text in the existing field and keeps its size and style, unlike showName, which
// replaces the field.
void IsoHUDTopCenter::setTownTxt(const std::string& name) {
    if (_townTxt)
        _townTxt->setText(
            tarnwick::utils::Localization::instance().getString("PLAYERS_FOREST", {{"player", name}}));
}

void IsoHUDTopCenter::refresh(const events::UserStatChangeEvent* event) {
    if (_enchantProgressBar) _enchantProgressBar->refresh(true, event ? event->fade : false);
}

void IsoHUDTopCenter::onTreeTouch(rt::Event& e) {
    auto& event = static_cast<rt::TouchEvent&>(e);
    // The label is shown only by an event with a hover on the tree; any other touch event, such as
    // the pointer leaving, hides it. A press opens the explanation and leaves show false, so the
    // label disappears under the popup.
    bool show = false;
    if (event.getTouch(_tree.get(), rt::TouchPhase::Hover)) {
        show = true;
    } else if (event.getTouch(_tree.get(), rt::TouchPhase::Began)) {
        ui::QLMPopupManager::instance().showPopup(std::make_shared<popups::EnchantmentExplanationPopup>());
    }
    if (_enchantmentTxt) _enchantmentTxt->setVisible(show);
    if (_treeBackground) _treeBackground->setVisible(show);
}

void IsoHUDTopCenter::enableButtons() {
    // The constructor already subscribes, so a further call must not add a second listener, or one
    // press would open two popups.
    if (!_tree || _treeTouch.active()) return;
    _treeTouch = _tree->addEventListener(rt::TouchEvent::TOUCH, [this](rt::Event& e) { onTreeTouch(e); });
}

void IsoHUDTopCenter::disableButtons() {
    _treeTouch.cancel();
}

void IsoHUDTopCenter::showVisit(bool on) {
    for (const auto& o : {_friendImageDefault, _friendImageBorder, _friendBackground, _visitBG})
        if (o) o->setVisible(on);
}

// The made-up friend has no social picture and gets the "Doz" art; any other friend starts from
// the default texture, over which a new icon is set up. The previous icon works on the same image
// and is disposed before the texture changes. With no neighbour the picture is left as it was, but
// the visit parts are still shown.
void IsoHUDTopCenter::visit() {
    auto neighbour = IsoHUDNeighbours::instance().curNeighbor();
    auto image = std::dynamic_pointer_cast<rt::Image>(_friendImageDefault);
    if (neighbour && image) {
        if (static_cast<int>(neighbour->id) == MADE_UP_FRIEND_ID) {
            if (_curFriendImage) _curFriendImage->dispose();
            _curFriendImage.reset();
            if (auto doz = std::dynamic_pointer_cast<rt::Image>(art("Doz")))
                image->setTexture(doz->texture());
        } else {
            if (_curFriendImage) _curFriendImage->dispose();
            if (_defaultTexture) image->setTexture(_defaultTexture);
            _curFriendImage =
                std::make_unique<ui::StageFacebookUserIcon>(image, neighbour->socialId, neighbour->photoUrl);
        }
    }
    showVisit(true);
}

void IsoHUDTopCenter::home() {
    // Only the icon is dropped. The image keeps its last texture, hidden, until the next visit
    // sets it.
    if (_curFriendImage) _curFriendImage->dispose();
    _curFriendImage.reset();
    showVisit(false);
}

void IsoHUDTopCenter::onDispose() {
    // Subscriptions end first, so no event arrives while the parts go. _asset is released only
    // after the name field and the bar that were built on it.
    _subs.clear();
    _treeTouch.cancel();
    if (_townTxt) _townTxt->removeFromParent(true);
    _townTxt.reset();
    if (_enchantProgressBar) _enchantProgressBar->dispose();
    _enchantProgressBar.reset();
    if (_curFriendImage) _curFriendImage->dispose();
    _curFriendImage.reset();
    _asset.reset();
    IsoHUDBar::onDispose();
}

}  // namespace qlm::iso
