/*
 * Wraps one entry's movie and swaps its placeholder texts for live text fields. The base class
 * gets the movie first; then the constructor adds the picture, the texts and, last of all, the
 * touch rectangle, which is measured from the finished entry. setScore keeps the number for
 * sorting and its text for display in step. onDispose takes the added parts out again.
 */
#include "qlm/popups/components/LeaderboardPanel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/StringUtils.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Image.h"

namespace qlm::popups::components {

namespace {

// Runs in the constructor's initialiser list, so a library that isn't loaded stops the panel with
// a logic_error before any member is set up.
std::shared_ptr<rt::DisplayObject> entryMovie(bool isMe) {
    auto movie = tarnwick::ui::UiLibraries::create(
        tarnwick::loading::AssetKeys::HOG_GUI, isMe ? LeaderboardPanel::SYMBOL_ME : LeaderboardPanel::SYMBOL);
    if (!movie) throw std::logic_error("[LeaderboardPanel] the scene interface library is not loaded");
    return movie;
}

// A text in a box of its own size at the place of a child, which goes.
std::shared_ptr<ui::QLMTextField> textAt(rt::DisplayObjectContainer* box,
                                         const std::shared_ptr<rt::DisplayObject>& place, float w, float h,
                                         const ui::QLMTextField::Style& style) {
    auto text = ui::QLMTextField::create(nullptr, "", style);
    text->setSize(w, h);
    if (place) {
        // The position is copied before the placeholder is removed. Without a placeholder the text
        // stays at its default position and is still added to the box.
        text->setPosition(place->x(), place->y());
        if (auto* parent = place->parent()) parent->removeChild(place.get(), true);
    }
    if (box) box->addChild(text);
    return text;
}

}  // namespace

LeaderboardPanel::LeaderboardPanel(persist::QLMFriend friendRecord, bool isMe)
    : AnimMovieWrapper(entryMovie(isMe)), _friend(std::move(friendRecord)), _isMe(isMe) {
    auto* box = container();
    // The picture needs both a social id and an Image child called "Photo"; otherwise
    // _profilePhoto stays null and the art's own picture remains.
    if (!_friend.socialId.empty())
        if (auto image = std::dynamic_pointer_cast<rt::Image>(child("Photo")))
            _profilePhoto = std::make_unique<ui::StageFacebookUserIcon>(image, _friend.socialId,
                                                                        _friend.thumbnailPhotoUrl);
    ui::QLMTextField::Style score;
    score.size = 15;
    score.alpha = 0.9f;
    _scoreText = textAt(box, child("Score_txt"), 100, 50, score);
    _scoreText->setText("0");
    ui::QLMTextField::Style player;
    player.size = 22;
    player.bold = true;
    _playerText = textAt(box, child("Player_txt"), 180, 50, player);
    // Bounds are taken in the entry's own coordinates, the same space in which the quad is placed,
    // so the entry's position in the list doesn't shift it.
    rt::Rect b = asset()->getBounds(asset().get());
    // An entry with no extent still gets a quad of at least 1 by 1.
    _invisibleHitQuad = std::make_shared<rt::Quad>(std::max(1.f, b.width), std::max(1.f, b.height), 0x000000);
    _invisibleHitQuad->setPosition(b.x, b.y);
    _invisibleHitQuad->setAlpha(0);
    if (box) box->addChild(_invisibleHitQuad);
    asset()->setTouchable(true);
}

LeaderboardPanel::~LeaderboardPanel() = default;

void LeaderboardPanel::setScore(long score) {
    // The plain number is stored even when the text is gone; 12345 is shown as "12,345".
    _score = score;
    if (_scoreText) _scoreText->setText(tarnwick::utils::StringUtils::addCommas(std::to_string(score)));
}

void LeaderboardPanel::onDispose() {
    // A repeated call ends here, so the parts are released once.
    if (isDisposed()) return;
    if (_profilePhoto) _profilePhoto->dispose();
    _profilePhoto.reset();
    for (auto* text : {_scoreText.get(), _playerText.get()})
        if (text) text->removeFromParent(true);
    _scoreText.reset();
    _playerText.reset();
    if (_invisibleHitQuad) _invisibleHitQuad->removeFromParent(true);
    _invisibleHitQuad.reset();
}

}  // namespace qlm::popups::components
