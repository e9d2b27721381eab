/*
 * Fills a friend panel once, in its constructor, from a friend record and the localized strings,
 * and afterwards only reacts to the visit button. The record is kept by value, because a click
 * sends it along with the event. That event is dispatched on the panel's movie rather than on the
 * wrapper, so a listener belongs on the movie or above it in the display tree. The guide character
 * differs only in the choice of picture.
 */
#include "qlm/popups/components/FriendsPanel.h"

#include <stdexcept>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/events/VisitFriendEvent.h"
#include "runtime/display/Image.h"

namespace qlm::popups::components {

namespace {

// Called while the base is being initialised, so when it throws no part of the panel has been set
// up.
std::shared_ptr<rt::DisplayObject> panelMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, FriendsPanel::SYMBOL);
    if (!movie) throw std::logic_error("[FriendsPanel] the town HUD library is not loaded");
    return movie;
}

}  // namespace

FriendsPanel::FriendsPanel(persist::QLMFriend friendRecord)
    : AnimMovieWrapper(panelMovie()), _friend(std::move(friendRecord)) {
    auto& loc = tarnwick::utils::Localization::instance();
    // Lets the background take touches as well, not just the button.
    if (auto bg = child("FriendBG")) bg->setTouchable(true);

    ui::QLMTextField::Style name;
    name.size = 40;
    name.bold = true;
    _nameTxt = ui::QLMTextField::create(child("PrimaryTxt"), _friend.firstNameLastInitial(), name);

    ui::QLMTextField::Style visit;
    visit.size = 20;
    visit.bold = true;
    visit.heavyDropShadow = true;
    visit.hAlign = rt::HAlign::Center;
    // The text is made even if the art has no placeholder, as `create` also accepts null, so it
    // can be used without a check.
    _visitTxt =
        ui::QLMTextField::create(child("FriendTxt"), loc.getString("FRIENDS_VISIT_FRIENDS_FOREST"), visit);
    _visitTxt->setAutoScale(false);

    ui::QLMTextField::Style level;
    level.size = 20;
    level.bold = true;
    level.alpha = 0.5f;
    // Shown one higher than the manager's result, as in FriendSelectPanel: a result of 0 reads as
    // level 1.
    int shown = model::UserManager::instance().getLevelForXp(_friend.xp) + 1;
    _levelTxt = ui::QLMTextField::create(child("SecondaryTxt"),
                                         loc.getString("FRIENDS_LEVEL", {{"level", shown}}), level);

    if (auto button = child("VisitBtn")) {
        _visitBtn = std::make_shared<ui::QLMButton>(button, loc.getString("FRIENDS_VISIT"), 24);
        _subs += _visitBtn->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                             [this](rt::Event&) { onVisitClick(); });
    }

    // Portrait and friend picture exclude each other. For the guide, "RedIcon" is shown, "FBIcon"
    // is hidden and `_picture` stays null, so callers of `picture` must expect null.
    bool guide = isGuide();
    if (auto portrait = child("RedIcon")) portrait->setVisible(guide);
    if (auto icon = child("FBIcon")) {
        icon->setVisible(!guide);
        if (!guide)
            if (auto image = std::dynamic_pointer_cast<rt::Image>(icon))
                _picture = std::make_unique<ui::StageFacebookUserIcon>(image, _friend.socialId,
                                                                       _friend.thumbnailPhotoUrl);
    }
    // The art also holds item icons, which have no meaning for a friend and would otherwise show
    // on top of the panel.
    for (auto icon : {"SwapIcon", "MultiplierIcon", "MagnifyIcon", "EnergyIcon"})
        if (auto c = child(icon)) c->setVisible(false);
}

FriendsPanel::~FriendsPanel() = default;

// Decided by the record's id alone, so a changed name or picture has no effect on it.
bool FriendsPanel::isGuide() const {
    return _friend.id == QLMConstants::FAKE_FRIEND_ID;
}

void FriendsPanel::onVisitClick() {
    if (isDisposed()) return;
    // The event lives on the stack and is gone when the dispatch returns; a listener that needs it
    // later has to keep its own copy of the data.
    events::VisitFriendEvent event(events::VisitFriendEvent::VISIT_FRIEND, _friend);
    asset()->dispatchEvent(event);
}

// Clicks are disconnected first, since their handler uses this panel. Picture and button are then
// disposed before their pointers are dropped, and the texts are taken off the movie.
void FriendsPanel::onDispose() {
    if (isDisposed()) return;
    _subs.clear();
    if (_picture) _picture->dispose();
    _picture.reset();
    if (_visitBtn) _visitBtn->dispose();
    _visitBtn.reset();
    for (auto* text : {_nameTxt.get(), _levelTxt.get(), _visitTxt.get()})
        if (text) text->removeFromParent(true);
    _nameTxt.reset();
    _levelTxt.reset();
    _visitTxt.reset();
}

}  // namespace qlm::popups::components
