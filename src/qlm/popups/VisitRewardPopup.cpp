/*
 * Shows the outcome of a visit and lets the player share it. The constructor reads the share
 * texts, fills the board, lays out the rewards, picks the portrait and wires the buttons, but the
 * animations stand still until the popup reaches the stage. onStage then starts them once, adds
 * the particles and the sun beam behind the board and places both, and handleResize repeats only
 * the placing. The juggler, which advances the animations, is shared by the whole stage, so
 * onDispose must take out what the constructor and onStage put in.
 */
#include "qlm/popups/VisitRewardPopup.h"

#include <pugixml.hpp>

#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/loading/LoadedXml.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/components/RevealPlacement.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/services/FacebookService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Image.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::StageContext;

namespace {

tarnwick::utils::Localization& loc() {
    return tarnwick::utils::Localization::instance();
}

std::shared_ptr<rt::DisplayObject> popupMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, VisitRewardPopup::SYMBOL);
    if (!movie) throw std::logic_error("[VisitRewardPopup] the town HUD library is not loaded");
    return movie;
}

// The constructor, onStage and onDispose all walk this list, so a movie added here is registered,
// started and removed without further changes.
constexpr const char* MOVIES[] = {"animCharacters", "AnimLeaves"};

}  // namespace

VisitRewardPopup::VisitRewardPopup(bool goldPaid, bool inkPaid, persist::QLMFriend friendRecord)
    : QLMPopup(popupMovie(), std::nullopt, 1, false),
      _gold(goldPaid),
      _ink(inkPaid),
      _friend(std::move(friendRecord)) {
    background = std::string(ui::QLMPopupManager::TINT);
    readShareTexts();
    bool paid = _gold || _ink;
    std::string name = _friend.firstNameLastInitial();

    auto put = [this](const char* place, std::string value, float size) {
        ui::QLMTextField::Style s;
        s.size = size;
        s.bold = true;
        s.hAlign = rt::HAlign::Center;
        s.vAlign = rt::VAlign::Center;
        // A place missing from the art gets no text, which is why later uses of text() test for
        // null.
        if (auto holder = child(place))
            _texts.emplace_back(place, ui::QLMTextField::create(holder, std::move(value), s));
    };
    put("Welcome_txt", loc().getString("VISIT_WELCOME_TO"), 34);
    put("VisitFriend_txt", loc().getString("VISIT_NAMES_FOREST", {{"name", name}}), 30);
    put("VisitFriendGift_txt",
        paid ? loc().getString("VISIT_NAMES_GAVE_GIFT", {{"name", name}})
             : loc().getString("VISIT_COME_BACK"),
        24);
    put("GoldRewardText", "+50", 34);
    put("InkRewardText", "+2", 34);
    // The helper centres what it makes, so the two amounts are switched to left alignment
    // afterwards.
    if (auto t = text("GoldRewardText")) t->setHAlign(rt::HAlign::Left);
    if (auto t = text("InkRewardText")) t->setHAlign(rt::HAlign::Left);

    // Icon and amount are switched together, so an unpaid reward leaves neither behind.
    auto showPair = [this](const char* icon, const char* amount, bool on) {
        if (auto i = child(icon)) i->setVisible(on);
        if (auto* t = text(amount)) t->setVisible(on);
    };
    showPair("GoldReward", "GoldRewardText", _gold);
    showPair("InkReward", "InkRewardText", _ink);
    // The one reward paid moves, icon and amount together, to the popup's horizontal middle.
    if (_gold != _ink) {
        auto icon = child(_gold ? "GoldReward" : "InkReward");
        auto* amount = text(_gold ? "GoldRewardText" : "InkRewardText");
        auto panel = child("Panel");
        if (icon && amount && panel) {
            // The left edge comes from the bounds because the icon's x is the position of its
            // origin, which need not lie on its edge.
            float left = icon->getBounds(icon->parent()).x;
            float right = amount->x() + amount->width();
            float centre = panel->getBounds(panel->parent()).x + panel->getBounds(panel->parent()).width / 2;
            // Both parts move by the same shift, which keeps the gap between them. With the icon's
            // left edge at 100, the amount's right edge at 220 and the panel's centre at 300, the
            // pair's middle is 160 and both move by 140.
            float shift = centre - (left + right) / 2;
            icon->setX(icon->x() + shift);
            amount->setX(amount->x() + shift);
        }
    }

    bool guide = _friend.id == QLMConstants::FAKE_FRIEND_ID;
    if (auto icon = child("Friend_icon")) {
        if (guide) {
            if (auto doz = tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, "Doz")) {
                doz->setPosition(icon->x(), icon->y());
                // The portrait enters at the icon's own index, so it takes the icon's depth among
                // the other children. If the library has no such art, the original icon simply
                // stays visible.
                if (auto* box = container()) box->addChildAt(doz, box->getChildIndex(icon.get()));
                doz->setName("Doz");
                icon->setVisible(false);
            }
        } else if (auto image = std::dynamic_pointer_cast<rt::Image>(icon)) {
            // Only an image child can take the downloaded picture; with another kind of child
            // _picture stays null.
            _picture = std::make_unique<ui::StageFacebookUserIcon>(image, _friend.socialId,
                                                                   _friend.thumbnailPhotoUrl);
        }
    }

    if (auto share = child("OkBtn")) {
        if (paid) {
            _shareBtn = std::make_shared<ui::QLMButton>(share);
            // The icon lies on the button and must not take the touch itself.
            if (auto icon = tarnwick::core::AnimMovieWrapper::findChild(*share, "Share_icon"))
                icon->setTouchable(false);
            if (auto place = tarnwick::core::AnimMovieWrapper::findChild(*share, "Share_txt")) {
                ui::QLMTextField::Style s;
                s.size = 26;
                s.bold = true;
                s.hAlign = rt::HAlign::Center;
                s.vAlign = rt::VAlign::Center;
                _texts.emplace_back("Share_txt",
                                    ui::QLMTextField::create(place, loc().getString("SHARE"), s));
            }
            _subs +=
                _shareBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { onShare(); });
        } else {
            // With nothing paid there is nothing to share, so the art's button is hidden and
            // _shareBtn stays null.
            share->setVisible(false);
        }
    }
    if (auto close = child("CloseBtn")) {
        _closeBtn = std::make_shared<ui::QLMButton>(close);
        _subs +=
            _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { this->close(); });
    }

    // The beam is made here but joins the display only in onStage. It may be null, so each later
    // use checks it.
    _sunBeam = tarnwick::ui::UiLibraries::create("GENERIC_POPUP", "SunBeamAnim");
    auto& juggler = StageContext::juggler();
    for (auto name : MOVIES)
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(child(name))) {
            // The movies are held on the first frame, so nothing plays before the popup is on
            // stage.
            movie->gotoAndStop(0);
            juggler.add(movie);
        }
    if (auto beam = std::dynamic_pointer_cast<rt::anim::Movie>(_sunBeam)) juggler.add(beam);
    _subs += asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { onStage(); });
}

VisitRewardPopup::~VisitRewardPopup() = default;

// Returns the first entry under that name; the pointer is owned by _texts and ends with onDispose.
// "Share_txt" is present only when the visit paid something.
ui::QLMTextField* VisitRewardPopup::text(std::string_view name) const {
    for (auto& [place, t] : _texts)
        if (place == name) return t.get();
    return nullptr;
}

// Takes the first Share entry with the wanted name and ignores later ones. Title and Body hold
// localisation keys that are filled with the player's and the friend's names, while Image is kept
// as written. If the document or the entry is missing, the three fields stay empty.
void VisitRewardPopup::readShareTexts() {
    auto doc = tarnwick::loading::LoadedXml::find("SHARE_TEXT_XML");
    if (!doc) return;
    auto* user = model::UserManager::instance().user();
    tarnwick::core::Props fill{{"username", user ? user->displayName : std::string()},
                               {"friendname", _friend.displayName}};
    for (auto share : doc->document_element().children("Share")) {
        if (std::string_view(share.attribute("name").as_string()) != SHARE_NAME) continue;
        std::string title = share.child("Title").text().as_string();
        std::string body = share.child("Body").text().as_string();
        // An empty node gives an empty text and is not looked up as a key.
        _shareTitle = title.empty() ? std::string() : loc().getString(title, fill);
        _shareBody = body.empty() ? std::string() : loc().getString(body, fill);
        _shareImage = share.child("Image").text().as_string();
        return;
    }
}

void VisitRewardPopup::onStage() {
    // Reaching the stage again must not add a second emitter or restart the movies.
    if (_shown || isDisposed()) return;
    _shown = true;
    for (auto name : MOVIES)
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(child(name))) {
            movie->setLoop(true);
            movie->gotoAndPlay(0);
        }
    auto* box = container();
    _emitter = hog::ScreenParticles::make("FABLE_CLEARED_XML", "FABLE_CLEARED_IMG");
    if (_emitter && box) {
        box->addChildAt(_emitter, 0);
        // Widens the horizontal spread by 40 percent, so a variance of 100 becomes 140.
        _emitter->setEmitterXVariance(_emitter->emitterXVariance() * 1.4);
        StageContext::juggler().add(_emitter);
        _emitter->start();
    }
    if (_sunBeam && box) {
        // Also inserted at index 0, after the emitter, so the beam ends up at the very back with
        // the particles in front of it.
        box->addChildAt(_sunBeam, 0);
        if (auto beam = std::dynamic_pointer_cast<rt::anim::Movie>(_sunBeam)) {
            beam->setLoop(true);
            beam->gotoAndPlay(0);
        }
    }
    place();
}

// The emitter at the stage's bottom middle, the sun beam at its top middle, 1.5 stage widths wide.
void VisitRewardPopup::place() {
    if (isDisposed()) return;
    if (_emitter) components::placeEmitterAtStageBottom(*asset(), *_emitter);
    if (_sunBeam) components::spreadSunBeam(*asset(), *_sunBeam);
}

void VisitRewardPopup::handleResize() {
    QLMPopup::handleResize();
    // Until the popup has been on stage there is no emitter and the beam has no parent, so there
    // is nothing to place.
    if (_shown) place();
}

// Needs a user with a social id; otherwise it announces the login request and returns without
// closing, so the button can be pressed again afterwards. After a post the popup closes, and the
// check at the top stops a further click from posting twice.
void VisitRewardPopup::onShare() {
    if (closed() || isDisposed()) return;
    auto* user = model::UserManager::instance().user();
    if (!user || user->socialId.empty()) {
        model::GameNeighbours::instance().announce(model::GameNeighbours::FACEBOOK_LOGIN);
        return;
    }
    services::FacebookStreamPost post;
    post.title = _shareTitle;
    post.message = _shareBody;
    post.imageUrl = services::DatabaseService::iconImageUrl(_shareImage);
    services::FacebookService::instance().streamPublish(post);
    // Counted as soon as the post is handed over; the result of the post is not awaited here.
    tarnwick::analytics::Analytics::instance().track(
        {{"category", "Social"}, {"action", "Social Share"}, {"Share Type", "Visit Friend"}});
    close();
}

void VisitRewardPopup::onDispose() {
    // A repeated call does nothing. The clean-up has to come before the base class's own disposal,
    // because it still looks up children of the art and needs isDisposed() to be false.
    if (isDisposed()) return;
    auto& juggler = StageContext::juggler();
    if (_emitter) {
        _emitter->stop();
        juggler.remove(_emitter.get());
        _emitter->removeFromParent(true);
        _emitter.reset();
    }
    // The movies belong to the art, so they only leave the juggler here; the emitter and the beam
    // were added separately and are also removed from their parent.
    for (auto name : MOVIES)
        if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(child(name))) juggler.remove(movie.get());
    if (auto beam = std::dynamic_pointer_cast<rt::anim::Movie>(_sunBeam)) juggler.remove(beam.get());
    if (_sunBeam) _sunBeam->removeFromParent(true);
    _sunBeam.reset();
    _subs.clear();
    if (_picture) _picture->dispose();
    _picture.reset();
    for (auto& [place, t] : _texts)
        if (t) t->removeFromParent(true);
    _texts.clear();
    if (_shareBtn) _shareBtn->dispose();
    if (_closeBtn) _closeBtn->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
