/*
 * Ranks the friends in two passes over the same panels. buildList fills the list from the local
 * user record, sorts it and shows it at once, then asks the server; onGetMasteries rescores those
 * panels, sorts again and writes the rank labels. The constructor starts the first pass straight
 * away for a linked player, and otherwise waits for SOCIAL_USER_UPDATED. The server's answer can
 * outlive the board, so its handler tests a life token before it touches any member.
 */
#include "qlm/popups/components/Leaderboard.h"

#include <algorithm>
#include <cmath>

#include "com/tarnwick/utils/Localization.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/SceneMastery.h"
#include "qlm/popups/PurchaseRoot.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace qlm::popups::components {

namespace {

tarnwick::utils::Localization& loc() {
    return tarnwick::utils::Localization::instance();
}

// Looks for a named child beside the movie, in its parent; null when the movie is null, has no
// parent or has no such neighbour.
std::shared_ptr<rt::DisplayObject> sibling(const std::shared_ptr<rt::DisplayObject>& movie,
                                           std::string_view name) {
    auto* parent = movie ? movie->parent() : nullptr;
    return parent ? tarnwick::core::AnimMovieWrapper::findChild(*parent, name) : nullptr;
}

bool mobile(const std::string& target) {
    return target == "IOS" || target == "ANDROID" || target == "AMAZON";
}

// The best points of the player's stored mastery of the scene, without making a record for it.
double storedPoints(const model::User& user, const std::string& sceneId) {
    std::string base = model::sceneBaseName(sceneId);
    // The first mastery that holds a scene with the same base name decides, and its own points are
    // returned; a player with no such mastery gets 0.
    for (const auto& m : user.sceneMasteries)
        for (const auto& s : m.scenes)
            if (s.item && model::sceneBaseName(s.item->internalId) == base) return m.points;
    return 0;
}

}  // namespace

Leaderboard::Leaderboard(std::shared_ptr<rt::DisplayObject> listMovie, data::Scene scene,
                         std::shared_ptr<rt::DisplayObject> cropAsset,
                         std::shared_ptr<rt::DisplayObject> titleText, long myScore)
    : AnimPanelList(listMovie, 4, 1, true, cropAsset != nullptr, 0, -0.15, cropAsset),
      _myScore(myScore),
      _scene(std::move(scene)),
      _titleText(std::move(titleText)) {
    if (auto place = sibling(listMovie, "LeaderboardHeader")) {
        ui::QLMTextField::Style h;
        h.size = 36;
        h.bold = true;
        h.font = "Bocklin";
        h.hAlign = rt::HAlign::Center;
        h.vAlign = rt::VAlign::Center;
        _leaderboardHeader = ui::QLMTextField::create(place, loc().getString("HOG_LEADERBOARD"), h);
    }
    if ((_scrollThumb = sibling(listMovie, "scrollbar"))) {
        // The crop's height is the visible part of the list and so sets the track; without a crop
        // the movie's own height does.
        float top = listMovie->y(), height = cropAsset ? cropAsset->height() : listMovie->height();
        float half = _scrollThumb->height() / 2;
        // The thumb's range is shortened by half its height at both ends. With top 100, height 400
        // and a thumb 40 high, it runs from 120 to 480.
        _bar = std::make_shared<tarnwick::ui::AnimScrollBar>(_scrollThumb, top + half, top + height - half);
        setScrollBar(_bar);
    }
    auto* user = model::UserManager::instance().user();
    auto label = sibling(listMovie, "FacebookPlay_txt");
    // An empty socialId means no link yet, and then nothing is listed or requested until the link
    // is announced.
    if (user && !user->socialId.empty()) {
        buildList();
        if (label) label->setVisible(false);
    } else {
        if (auto button = sibling(listMovie, "Facebook_btn")) {
            _facebookBtn = std::make_shared<ui::QLMButton>(button);
            _connectSub =
                _facebookBtn->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK, [](rt::Event&) {
                    // The click only announces the wish to log in; the board changes later, when
                    // SOCIAL_USER_UPDATED arrives.
                    model::GameNeighbours::instance().announce(model::GameNeighbours::FACEBOOK_LOGIN);
                });
        }
        if (label) {
            ui::QLMTextField::Style s;
            s.size = 27;
            s.hAlign = rt::HAlign::Center;
            s.vAlign = rt::VAlign::Center;
            _facebookText = ui::QLMTextField::create(label, loc().getString("FACEBOOK_BUTTON"), s);
            // The label must not take touches itself, because it belongs to the button.
            _facebookText->setTouchable(false);
        }
        _socialSub = ScreenNeighbours::instance().addEventListener(ScreenNeighbours::SOCIAL_USER_UPDATED,
                                                                   [this](rt::Event&) {
                                                                       if (isDisposed()) return;
                                                                       buildList();
                                                                       // Comes after buildList, which hides the button's
                                                                       // art but leaves its click subscription and label in
                                                                       // place.
                                                                       retireConnectButton();
                                                                   });
        // The button and label are built all the same and merely hidden, so the listener above
        // still works during the tutorial.
        if (ScreenNeighbours::instance().tutorialActive()) {
            if (_facebookBtn && _facebookBtn->asset()) _facebookBtn->asset()->setVisible(false);
            if (_facebookText) _facebookText->setVisible(false);
        }
    }
    if (mobile(PurchaseRoot::target())) setTouchScrollEnabled(true);
}

Leaderboard::~Leaderboard() {
    // Ends the token also when the board is destroyed without onDispose, so a late answer finds it
    // expired.
    _life.end();
}

std::string Leaderboard::ordinalSuffix(int p) {
    // The last two digits catch the teens: 112 leaves 12 and gives "th", while 22 gives "nd" and
    // 101 gives "st".
    int tens = p % 100;
    if (p % 10 == 1 && tens != 11) return "st";
    if (p % 10 == 2 && tens != 12) return "nd";
    if (p % 10 == 3 && tens != 13) return "rd";
    return "th";
}

std::vector<LeaderboardPanel*> Leaderboard::entries() const {
    std::vector<LeaderboardPanel*> out;
    for (auto& p : panels())
        if (auto* e = dynamic_cast<LeaderboardPanel*>(p.get())) out.push_back(e);
    return out;
}

void Leaderboard::sortEntries(std::vector<std::shared_ptr<LeaderboardPanel>>& list) const {
    // Highest score first; the stable sort keeps equal scores in their earlier order, so tied
    // entries don't change places between passes.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->score() > b->score(); });
}

void Leaderboard::buildList() {
    auto* user = model::UserManager::instance().user();
    if (!user || isDisposed()) return;
    std::vector<std::shared_ptr<LeaderboardPanel>> list;
    // Friends start at the panel's default score of 0 until the server answers.
    for (const auto& f : user->friends) list.push_back(std::make_shared<LeaderboardPanel>(f));
    auto me = std::make_shared<LeaderboardPanel>(user->getFriendForSelf(), true);
    // With _myScore at its default of -1 the stored points win, even when they are 0. Stored 1200
    // against a fresh 1500 shows 1500.
    me->setScore(std::max(static_cast<long>(storedPoints(*user, _scene.internalID)), _myScore));
    list.push_back(me);
    // buildList can run again when the social user is updated, so the title is made only once.
    if (_titleText && _titleText->parent() && !_titleTextfield) {
        ui::QLMTextField::Style s;
        s.size = 34;
        s.font = "Bocklin";
        s.dropShadow = true;
        _titleTextfield = ui::QLMTextField::create(_titleText, loc().getString("HOG_LEADERBOARD"), s);
    }
    sortEntries(list);
    addPanelsFromVector(std::vector<Panel>(list.begin(), list.end()), true);
    refreshItemVisibility();
    // A linked player never got a _facebookBtn, so the art's own button is looked up and hidden
    // instead.
    if (auto button = _facebookBtn ? _facebookBtn->asset() : sibling(asset(), "Facebook_btn"))
        button->setVisible(false);
    // The callback holds a bare this, so the token must be tested first; isDisposed may be called
    // only while the board still exists.
    auto alive = _life.weak();
    services::DatabaseService::instance().call(
        "getSceneMasteriesOfFriendsByScene",
        [this, alive](const rt::Value& answer) {
            if (!alive || isDisposed()) return;
            onGetMasteries(answer);
        },
        std::vector<rt::Value>{rt::Value(_scene.internalID)});
}

void Leaderboard::onGetMasteries(const rt::Value& answer) {
    if (isDisposed()) return;
    auto* user = model::UserManager::instance().user();
    // Shared pointers are collected before the list is emptied below, which keeps the panels alive
    // while they are out of it.
    std::vector<std::shared_ptr<LeaderboardPanel>> list;
    for (auto& p : panels())
        if (auto e = std::dynamic_pointer_cast<LeaderboardPanel>(p)) list.push_back(e);
    const rt::Value& data = answer.get("data");
    // An answer without a list leaves the scores alone, but the entries are still sorted and
    // labelled.
    if (data.isList())
        for (const auto& v : data.listItems()) {
            if (!rt::isRecord<persist::SceneMastery>(v)) continue;
            auto m = rt::fromValue<persist::SceneMastery>(v);
            // A NaN or infinite value has no meaningful conversion to long, so that record is
            // passed over.
            if (!std::isfinite(m.points)) continue;
            for (auto& e : list) {
                // The player's own entry is matched by the user's id rather than by the id in its
                // friend record.
                double id = e->isMe() && user ? user->userId : e->friendRecord().id;
                if (id == m.userId) e->setScore(static_cast<long>(std::trunc(m.points)));
            }
        }
    sortEntries(list);
    // The panels are taken out without being disposed, because the same ones go back in their new
    // order.
    removeDontDispose();
    for (auto& e : list) addPanel(e);
    for (size_t i = 0; i < list.size(); ++i) {
        // Positions count from 1, and tied scores still get successive ranks: index 0 is "1st",
        // index 1 is "2nd".
        int p = static_cast<int>(i) + 1;
        if (auto* t = list[i]->playerText())
            t->setText(std::to_string(p) + ordinalSuffix(p) + " - " + list[i]->friendRecord().firstName);
    }
}

// The button object itself stays until onDispose, so the enable and disable calls remain valid;
// only its click and its art are switched off.
void Leaderboard::retireConnectButton() {
    _connectSub.cancel();
    if (_facebookBtn && _facebookBtn->asset()) _facebookBtn->asset()->setVisible(false);
    if (_facebookText) _facebookText->removeFromParent(true);
    _facebookText.reset();
}

void Leaderboard::disableButtons() {
    if (_facebookBtn) _facebookBtn->disable();
}

void Leaderboard::enableButtons() {
    if (_facebookBtn) _facebookBtn->enable();
}

void Leaderboard::onDispose() {
    if (isDisposed()) return;
    // Ended first, so an answer that arrives from here on is ignored.
    _life.end();
    AnimPanelList::onDispose();
    _socialSub.cancel();
    _connectSub.cancel();
    if (_facebookBtn) _facebookBtn->dispose();
    _facebookBtn.reset();
    if (_facebookText) _facebookText->removeFromParent(true);
    _facebookText.reset();
    if (_titleTextfield) _titleTextfield->removeFromParent(true);
    _titleTextfield.reset();
    if (_leaderboardHeader) _leaderboardHeader->removeFromParent(true);
    _leaderboardHeader.reset();
}

}  // namespace qlm::popups::components
