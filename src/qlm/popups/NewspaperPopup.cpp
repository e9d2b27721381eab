/*
 * Runs two separate flows on one movie, a reward strip and a set of banners. The strip needs its
 * slots, the reward table and the login answer: setupLocalizedComponents, onRewardTable and
 * onRedeemStatus store what comes early, and the last to arrive applies it. After that
 * setLoadRatio uncovers slots, enableRewards arms the claim, and onClaim and onClaimAnswer carry
 * it out. Banners go from onMarquees through onPicture to showMarquee, and a frame check then
 * turns them. Deferred callbacks hold a weak life token beside the raw this and test it before
 * touching the page.
 */
#include "qlm/popups/NewspaperPopup.h"

#include <algorithm>
#include <cmath>

#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/loading/ImageLoader.h"
#include "com/tarnwick/ui/AnimButton.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/ExtendedTimer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConfig.h"
#include "qlm/hog/ScreenParticles.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/components/DailyRewardUI.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/QLMTextField.h"
#include "qlm/ui/UiSound.h"
#include "runtime/display/Image.h"
#include "runtime/events/TouchEvent.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/tween/Tween.h"

namespace qlm::popups {

namespace {

tarnwick::utils::Localization& l10n() {
    return tarnwick::utils::Localization::instance();
}

double now() {
    return tarnwick::core::FrameTicker::current().nowMs();
}

rt::Juggler& juggler() {
    return tarnwick::ui::StageContext::juggler();
}

// Accepts an empty pointer. The tween stops where it is, so a caller that needs the end state must
// set it itself, as finishFades does.
void drop(std::shared_ptr<rt::Tween>& tween) {
    if (tween) juggler().remove(tween.get());
    tween.reset();
}

// A tween of the object's alpha; it holds the object weakly.
std::shared_ptr<rt::Tween> fade(const std::shared_ptr<rt::DisplayObject>& object, double seconds, float to,
                                std::string_view transition = "linear") {
    // This builds the tween without starting it; the caller has to add it to the juggler. If the
    // object is gone, the getter reports 0 and the setter does nothing.
    auto tween = std::make_shared<rt::Tween>(object, seconds, transition);
    std::weak_ptr<rt::DisplayObject> weak = object;
    tween->animate(
        [weak] {
            auto o = weak.lock();
            return o ? o->alpha() : 0.0f;
        },
        [weak](float a) {
            if (auto o = weak.lock()) o->setAlpha(a);
        },
        to);
    return tween;
}

}  // namespace

ui::QLMLoadingScreen::NewspaperFactory NewspaperPopup::factory(Neighbours neighbours) {
    // The hooks are captured by value, so the factory can be kept and called after the caller's
    // copy is gone.
    return [neighbours](
               std::shared_ptr<rt::DisplayObject> movie) -> std::unique_ptr<ui::QLMLoadingScreen::Newspaper> {
        return std::make_unique<NewspaperPopup>(std::move(movie), neighbours);
    };
}

NewspaperPopup::NewspaperPopup(std::shared_ptr<rt::DisplayObject> movie, Neighbours neighbours)
    : AnimMovieWrapper(std::move(movie)), _neighbours(std::move(neighbours)) {
    if (auto placeholder = child("Date_txt")) _dateTxt = ui::QLMTextField::create(placeholder, "");
    if (auto placeholder = child("Bonus_txt")) {
        ui::QLMTextField::Style style;
        style.size = 20;
        style.bold = true;
        style.hAlign = rt::HAlign::Center;
        style.vAlign = rt::VAlign::Center;
        _bonusTxt = ui::QLMTextField::create(placeholder, "", style);
        _bonusTxt->setTouchable(false);
    }
    // Slots stay hidden until setLoadRatio uncovers them, so the movie's raw placeholders are not
    // seen before the strip has its data.
    hideSlots();
    auto alive = _life.weak();
    // Without the service the page still stands, but no banners arrive and the strip keeps
    // waiting, since the table has no other source.
    if (services::DatabaseService::exists()) {
        auto& link = services::DatabaseService::instance();
        link.call("getMarquees", [this, alive](const rt::Value& result) {
            if (alive) onMarquees(result);
        });
        link.call("getConsecutiveRewards", [this, alive](const rt::Value& result) {
            if (alive) onRewardTable(result);
        });
    }
    _rotating = true;
    // The check runs from the first frame but has no effect until showMarquee has put up a picture
    // and set _lastChange.
    _frameSub = tarnwick::core::FrameTicker::current().onFrame([this, alive] {
        if (alive) checkMarquee();
    });
    _subs += _asset->addEventListener(rt::TouchEvent::TOUCH, [this, alive](rt::Event& e) {
        if (alive) onPageTouch(e);
    });
}

NewspaperPopup::~NewspaperPopup() {
    // A page destroyed without an explicit dispose still has its tweens taken off the shared
    // juggler and its callbacks cut off.
    if (!isDisposed()) dispose();
}

void NewspaperPopup::hideSlots() {
    // Works on the movie's children RewardDay1 to RewardDay5 and not on _dayViews, so it can run
    // before the slot views exist.
    for (int d = 1; d <= NUM_DAYS; ++d)
        if (auto slot = child("RewardDay" + std::to_string(d))) slot->setVisible(false);
}

// ---- The strip ----

void NewspaperPopup::setupLocalizedComponents() {
    // Filled slots mean the work is done, so a repeated call builds no second set of views.
    if (isDisposed() || !_dayViews.empty()) return;
    for (int d = 1; d <= NUM_DAYS; ++d) {
        auto slot = child("RewardDay" + std::to_string(d));
        if (!slot) {
            // Keeps the rule that _dayViews holds either no slots or all NUM_DAYS of them. Other
            // methods test only for empty and then index up to NUM_DAYS - 1.
            _dayViews.clear();
            return;
        }
        _dayViews.push_back(std::make_unique<DailyRewardUI>(slot));
    }
    if (_pendingRewardTable) {
        // Copied out before the reset, because applyRewardTable reads the value after the optional
        // has been emptied.
        rt::Value table = *_pendingRewardTable;
        _pendingRewardTable.reset();
        applyRewardTable(table);
    }
    // applyRewardTable may already have used the waiting answer; the ready flag keeps it from
    // being applied twice. If the table is still missing, onRedeemStatus simply stores the answer
    // again.
    if (_pendingRewardResponse && !_rewardsAreReady) onRedeemStatus(*_pendingRewardResponse);
    if (_bonusTxt) _bonusTxt->setText(l10n().getString("NEWS_CHECK_DAILY"));
}

void NewspaperPopup::onRewardTable(const rt::Value& result) {
    // Applying the table writes into the slots, so it has to wait until they exist.
    if (_dayViews.empty()) {
        _pendingRewardTable = result;
        return;
    }
    applyRewardTable(result);
}

void NewspaperPopup::applyRewardTable(const rt::Value& result) {
    // Takes both shapes of answer: an object with the list under "data", or the bare list.
    const rt::Value& data = result.isObject() ? result.get("data") : result;
    if (!data.isList()) return;  // no table: the strip waits for good
    std::vector<persist::ConsecutiveReward> table;
    for (const auto& row : data.listItems())
        if (rt::isRecord<persist::ConsecutiveReward>(row))
            table.push_back(rt::fromValue<persist::ConsecutiveReward>(row));
    _dailyRewardsSpec = std::move(table);
    for (const auto& reward : *_dailyRewardsSpec) {
        // Days count from 1 and slots from 0, so day 3 fills slot 2. A day outside 1 to 5 gets no
        // slot but stays in the stored table.
        if (reward.day < 1 || reward.day > NUM_DAYS) continue;
        auto& slot = *_dayViews[static_cast<size_t>(reward.day - 1)];
        if (reward.redeemCoins > 0) slot.setCoins(reward.redeemCoins);
        if (int gems = persist::sunGemsForStreakDay(reward.day); gems > 0) slot.setGems(gems);
    }
    // A login answer that came before the table can be applied now that both the slots and the
    // table are there.
    if (_pendingRewardResponse) onRedeemStatus(*_pendingRewardResponse);
}

void NewspaperPopup::onLogin() {
    if (isDisposed()) return;
    // Back to waiting: this login's answer alone sets the strip and its claim.
    ++_login;
    _rewardsAreReady = false;
    _enableOnReady = false;
    _canRedeem = false;
    _redeemDay = 0;
    _pendingRewardResponse.reset();
    for (auto& tween : _reveals) drop(tween);
    _reveals.clear();
    hideSlots();
    // Disabling the buttons and dropping the claim listener keeps a tap from claiming the previous
    // login's day while the new answer is on its way.
    for (auto& slot : _dayViews) slot->disableClaimButton();
    _claimSubs.clear();
    if (!services::DatabaseService::exists()) return;
    auto alive = _life.weak();
    // Captured by value to tag the request. If the first login sent 1 and a second raises _login
    // to 2, the answer tagged 1 no longer matches and is ignored.
    int login = _login;
    services::DatabaseService::instance().call("canRedeemNextConsecutiveDay",
                                               [this, alive, login](const rt::Value& result) {
                                                   if (alive && login == _login) onRedeemStatus(result);
                                               });
}

// Taken by value on purpose: callers pass the contents of _pendingRewardResponse, which is reset
// here before the value is applied.
void NewspaperPopup::onRedeemStatus(rt::Value result) {
    if (_dayViews.empty() || !_dailyRewardsSpec) {
        _pendingRewardResponse = result;
    } else {
        _pendingRewardResponse.reset();
        applyRedeemStatus(result);
    }
    // An enable request that came before the answer is honoured here. If the answer has only been
    // stored, enableRewards finds the strip not ready and keeps the request.
    if (_enableOnReady) enableRewards();
}

// Turns the answer into slot states; the caller makes sure slots and table exist. With index 2 and
// a claim open, slots 0 and 1 are claimed, slot 2 is claimable, and slots 3 and 4 read as days 4
// and 5. With no claim open, slot 2 shows the "tomorrow" text instead. Missing fields count as no
// claim and index 0.
void NewspaperPopup::applyRedeemStatus(const rt::Value& result) {
    bool can = false;
    int index = 0;
    if (result.isObject()) {
        if (result.has("data1")) can = result.get("data1").toBool();
        if (result.has("data2") && result.get("data2").isNumber())
            index = std::max(0, result.get("data2").toInt());
    }
    _rewardsAreReady = true;
    _canRedeem = can;
    _redeemDay = index;
    // Uses the index before it is capped below, so a longer streak reaches the player model in
    // full: index 7 is stored as 8.
    if (model::UserManager::exists()) model::UserManager::instance().setConsecutiveDays(index + 1);
    // Capped only while a claim is open, so that the last slot takes it. Without a claim an index
    // of 5 stays past the end, and all five slots show as claimed.
    if (_canRedeem) _redeemDay = std::min(_redeemDay, NUM_DAYS - 1);
    for (int i = 0; i < NUM_DAYS; ++i) {
        auto& slot = *_dayViews[static_cast<size_t>(i)];
        std::string dayText = l10n().getString("NEWS_DAY", {{"day", i + 1}});
        if (i < _redeemDay)
            slot.setClaimed();
        else if (i == _redeemDay && _canRedeem)
            slot.setClaimable();
        else if (i == _redeemDay)
            slot.setUnclaimed(l10n().getString("NEWS_TOMORROW"));
        else
            slot.setUnclaimed(dayText);
    }
}

void NewspaperPopup::setLoadingState() {
    if (isDisposed()) return;
    hideSlots();
    // With the count at zero, the next setLoadRatio begins again at the first slot.
    _rewardItemsShowing = 0;
    if (auto pages = child("pageArray")) pages->setVisible(true);
}

void NewspaperPopup::setLoadRatio(double ratio) {
    if (isDisposed() || !_rewardsAreReady || _dayViews.empty()) return;
    // One slot for each fifth of the load: a ratio of 0.5 gives 2. Calls made before the strip is
    // ready return above without counting, so the first one after it catches up.
    int n = static_cast<int>(std::floor(ratio / 0.2));
    // Starts at the slots not yet counted, so a jump from 0.25 to 0.85 uncovers slots 1, 2 and 3.
    // The lower bound guards against a negative count left by a negative ratio, the upper against
    // a ratio above 1.
    for (int i = std::max(0, _rewardItemsShowing); i < std::min(n, NUM_DAYS); ++i) {
        auto slot = _dayViews[static_cast<size_t>(i)]->asset();
        slot->setVisible(true);
        slot->setAlpha(0);
        auto tween = fade(slot, REVEAL_SECONDS, 1, "ease-out");
        juggler().add(tween);
        // Kept so that a new login or the disposal can stop a reveal that is still running.
        _reveals.push_back(tween);
    }
    _rewardItemsShowing = n;
}

void NewspaperPopup::enableRewards() {
    if (isDisposed()) return;
    if (!_rewardsAreReady) {
        // Remembered, so that onRedeemStatus can finish the enabling when the answer arrives.
        _enableOnReady = true;
        return;
    }
    if (!_canRedeem || _dayViews.empty()) return;
    // In range, because applyRedeemStatus caps _redeemDay at the last slot whenever a claim is
    // open.
    auto& slot = *_dayViews[static_cast<size_t>(_redeemDay)];
    slot.setCanClaim();
    // Enabling can happen more than once; clearing first leaves one listener, so one tap sends one
    // claim.
    _claimSubs.clear();
    if (auto* button = slot.claimButton()) {
        auto alive = _life.weak();
        _claimSubs +=
            button->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK, [this, alive](rt::Event&) {
                if (alive) onClaim();
            });
    }
}

void NewspaperPopup::onClaim() {
    if (isDisposed() || !_canRedeem || _dayViews.empty()) return;
    // Dropped before the request goes out, so a second tap on the same button cannot send another
    // claim.
    _claimSubs.clear();
    int day = std::min(_redeemDay, NUM_DAYS - 1);
    ui::playUiSound(CLAIM_SOUND);
    if (services::DatabaseService::exists()) {
        auto alive = _life.weak();
        // The day claimed is kept with the call: a login before the answer changes the strip, not
        // what the server credited.
        services::DatabaseService::instance().call("redeemNextConsecutiveDay",
                                                   [this, alive, day](const rt::Value& result) {
                                                       if (alive) onClaimAnswer(result, day);
                                                   });
    }
    auto& slot = *_dayViews[static_cast<size_t>(day)];
    startParticle(*slot.asset());
    // Marked at once, without waiting for the server; onClaimAnswer asks for the state again if
    // the claim is refused.
    slot.setClaimed();
}

void NewspaperPopup::onClaimAnswer(const rt::Value& result, int day) {
    std::string code = services::DatabaseService::errorCodeOf(result);
    // Only a granted claim is mirrored: the server credited nothing otherwise.
    if (code != "NONE") {
        QLMConfig::traceString("[NewspaperPopup : Error] Cannot claim consecutive day reward: " + code);
        // The slot was marked at the tap. What the strip offers next is the server's to say: the same
        // day again while it may still be claimed, else the strip as the server holds it (today's
        // reward taken, on another device or before a restart), with no claim to tap.
        if (!isDisposed() && _canRedeem && day == std::min(_redeemDay, NUM_DAYS - 1) &&
            static_cast<size_t>(day) < _dayViews.size() && services::DatabaseService::exists()) {
            auto alive = _life.weak();
            // Tagged with the current login, like the request in onLogin, so a login made
            // meanwhile discards this answer.
            int login = _login;
            services::DatabaseService::instance().call("canRedeemNextConsecutiveDay",
                                                       [this, alive, login](const rt::Value& status) {
                                                           if (!alive || login != _login) return;
                                                           onRedeemStatus(status);
                                                           enableRewards();
                                                       });
        }
        return;
    }
    const persist::ConsecutiveReward* record = nullptr;
    if (_dailyRewardsSpec)
        for (const auto& r : *_dailyRewardsSpec)
            if (r.day - 1 == day) record = &r;
    if (!record) {
        QLMConfig::traceString("[NewspaperPopup : Error] No daily reward found for day #" +
                               std::to_string(day) + ".");
        return;
    }
    // The day is turned back to counting from 1, which gives the same gem figure that
    // applyRewardTable put on the slot.
    if (model::UserManager::exists())
        model::UserManager::instance().handleDailyReward(*record, persist::sunGemsForStreakDay(day + 1));
}

void NewspaperPopup::startParticle(const rt::DisplayObject& slot) {
    // One effect runs at a time: an earlier one is removed, along with its timer and fade, before
    // its members are reused.
    endParticle();
    auto* page = container();
    _particle = hog::ScreenParticles::make(PARTICLE_XML, PARTICLE_IMG);
    if (!_particle || !page) {
        _particle.reset();
        return;
    }
    // Measured in the page's coordinates, since the effect becomes a child of the page. A box at x
    // 100 with width 60 puts the centre at 130.
    rt::Rect box = slot.getBounds(page);
    _particle->setX(box.x + box.width / 2);
    _particle->setY(box.y + box.height / 2);
    _particle->setAlpha(PARTICLE_ALPHA);
    page->addChild(_particle);
    juggler().add(_particle);
    _particle->start();
    // Fires once after 2000 ms and starts a one-second fade, whose end calls endParticle; the
    // effect is gone about three seconds after the tap.
    _particleTimer = std::make_unique<tarnwick::utils::ExtendedTimer>(PARTICLE_DELAY_MS, 1);
    auto alive = _life.weak();
    _timerSubs += _particleTimer->addEventListener(
        tarnwick::utils::TimerEvent::TIMER_COMPLETE, [this, alive](rt::Event&) {
            if (!alive || !_particle) return;
            _particleFade = fade(_particle, PARTICLE_FADE_SECONDS, 0);
            _particleFade->setOnComplete([this, alive] {
                if (alive) endParticle();
            });
            juggler().add(_particleFade);
        });
    _particleTimer->start();
}

void NewspaperPopup::endParticle() {
    // The timer's listener goes first, so it cannot start a fade on an effect that is being
    // removed. The steps below check for null, so the method may be called with nothing running.
    _timerSubs.clear();
    if (_particleTimer) _particleTimer->stop();
    _particleTimer.reset();
    if (_particleFade) juggler().remove(_particleFade.get());
    _particleFade.reset();
    if (_particle) {
        _particle->stop();
        juggler().remove(_particle.get());
        _particle->removeFromParent(true);
        _particle.reset();
    }
}

// ---- The banners ----

void NewspaperPopup::onMarquees(const rt::Value& result) {
    if (isDisposed()) return;
    const rt::Value& data = result.isObject() ? result.get("data") : result;
    if (!data.isList()) return;
    auto pages = child("pageArray");
    auto* pageArray = pages ? dynamic_cast<rt::DisplayObjectContainer*>(pages.get()) : nullptr;
    auto alive = _life.weak();
    for (const auto& row : data.listItems()) {
        if (!rt::isRecord<persist::Marquee>(row)) continue;
        // The same index k serves _marqueeInfo, _marquees, _loaders and _marqueeButtons. An
        // accepted row adds one entry to each, even if that entry is null, and skipped rows add
        // none, so the lists stay in step.
        size_t k = _marqueeInfo.size();
        _marqueeInfo.push_back(rt::fromValue<persist::Marquee>(row));
        _marquees.emplace_back();
        const auto& info = _marqueeInfo.back();
        const std::string& address = QLMConfig::SECURE ? info.httpsImage : info.httpImage;
        auto& loader = _loaders.emplace_back(std::make_unique<tarnwick::loading::ImageLoader>(address));
        // The loader is held by a unique_ptr, so this raw pointer stays valid when the vector
        // grows.
        auto* raw = loader.get();
        _subs += loader->addEventListener(rt::Event::COMPLETE, [this, alive, k, raw](rt::Event&) {
            if (alive && raw->loadedImage()) onPicture(k, raw->loadedImage());
        });
        // A banner without an address keeps its place and button, but its picture stays null.
        if (!address.empty()) loader->start();
        auto movie = tarnwick::ui::UiLibraries::create(ui::QLMPopupManager::LOADER_LIBRARY, "Page_btn");
        if (!movie || !pageArray) {
            // The empty entry keeps later buttons at the index of their banner.
            _marqueeButtons.emplace_back();
            continue;
        }
        auto button = std::make_unique<ui::QLMButton>(movie);
        pageArray->addChild(movie);
        // Buttons stand side by side: with a width of 30, the third (k = 2) is placed at 60.
        movie->setX(static_cast<float>(k) * movie->width());
        movie->setY(-10);
        if (auto active = findChild(*movie, "Page_active")) active->setVisible(false);
        _subs += button->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                          [this, alive, k](rt::Event&) {
                                              if (alive) showMarquee(static_cast<int>(k), false);
                                          });
        _marqueeButtons.push_back(std::move(button));
    }
    // Centres the row on its original position. This must follow the loop, because the width
    // depends on the buttons added: x 400 with width 90 becomes 355.
    if (pages) pages->setX(pages->x() - pages->width() / 2);
    showMarquee(0, false);
}

std::shared_ptr<rt::Image> NewspaperPopup::marqueePicture(size_t n) const {
    return n < _marquees.size() ? _marquees[n] : nullptr;
}

void NewspaperPopup::onPicture(size_t index, const std::shared_ptr<rt::Image>& picture) {
    if (isDisposed() || index >= _marquees.size() || !picture) return;
    picture->setTouchable(true);
    _marquees[index] = picture;
    // The first banner goes up as soon as it arrives, which also starts the change clock. Other
    // pictures wait for their turn or for a press on their button.
    if (index == 0) showMarquee(0, false);
}

// Jumps running fades to their end: the incoming picture becomes opaque, the outgoing one leaves
// the page. Its alpha goes back to 1 so that it is not invisible the next time it is shown.
void NewspaperPopup::finishFades() {
    if (_fadeIn && _shown) _shown->setAlpha(1);
    drop(_fadeIn);
    if (_fadeOut) {
        drop(_fadeOut);
        if (_fadingOut) {
            // Taken off the page without disposal, since the picture may be shown again.
            _fadingOut->removeFromParent();
            _fadingOut->setAlpha(1);
        }
    }
    _fadingOut.reset();
}

void NewspaperPopup::showMarquee(int n, bool withFade) {
    if (isDisposed()) return;
    if (!withFade) finishFades();
    // Returns with the index and the clock unchanged if the picture is not there, so a page button
    // pressed too early does not move the marker.
    if (n < 0 || static_cast<size_t>(n) >= _marquees.size() || !_marquees[static_cast<size_t>(n)]) return;
    auto picture = _marquees[static_cast<size_t>(n)];
    auto* page = container();
    auto placeholder = child("ImgPlaceHolder");
    if (!page || !placeholder) return;
    auto alive = _life.weak();
    if (_shown && _shown != picture) {
        if (withFade) {
            // _fadingOut holds a single picture, so an earlier fade has to be completed before
            // this one takes its place.
            finishFades();
            _fadingOut = _shown;
            _fadeOut = fade(_shown, MARQUEE_FADE_SECONDS, 0);
            _fadeOut->setOnComplete([this, alive] {
                if (!alive || !_fadingOut) return;
                _fadingOut->removeFromParent();
                _fadingOut->setAlpha(1);
                _fadingOut.reset();
                _fadeOut.reset();
            });
            juggler().add(_fadeOut);
        } else {
            _shown->removeFromParent();
        }
    }
    auto setActive = [this](int k, bool on) {
        if (k < 0 || static_cast<size_t>(k) >= _marqueeButtons.size() ||
            !_marqueeButtons[static_cast<size_t>(k)])
            return;
        if (auto active = _marqueeButtons[static_cast<size_t>(k)]->child("Page_active"))
            active->setVisible(on);
    };
    // The old marker goes off before the new one comes on, so showing the same index again leaves
    // its marker lit.
    setActive(_marqueeInd, false);
    setActive(n, true);
    // A picture already on the page is neither moved nor faded; only the marker and the clock are
    // refreshed.
    bool same = _shown == picture && picture->parent() == page;
    if (!same) {
        picture->removeFromParent();
        // Placed directly above the placeholder, so page children that lie higher still cover it.
        // The index is read after the removal, which may have shifted the children.
        page->addChildAt(picture, page->getChildIndex(placeholder.get()) + 1);
        rt::Rect box = placeholder->getBounds(page);
        picture->setPosition(box.x, box.y);
        picture->setWidth(box.width);
        picture->setHeight(box.height);
        if (withFade) {
            picture->setAlpha(0);
            drop(_fadeIn);
            _fadeIn = fade(picture, MARQUEE_FADE_SECONDS, 1);
            _fadeIn->setOnComplete([this, alive] {
                if (alive) _fadeIn.reset();
            });
            juggler().add(_fadeIn);
        } else {
            picture->setAlpha(1);
        }
    }
    _shown = picture;
    _marqueeInd = n;
    // A press on a page button restarts the clock too, so the chosen banner gets its full time.
    _lastChange = now();
}

void NewspaperPopup::checkMarquee() {
    if (!_rotating || !_lastChange || _marquees.empty()) return;
    if (now() - *_lastChange <= MARQUEE_CHANGE_TIME) return;
    // Wraps round: with three banners, index 2 is followed by 0. A single banner is followed by
    // itself, which just restarts the clock.
    int next = (_marqueeInd + 1) % static_cast<int>(_marquees.size());
    // While the next picture is missing the clock is left alone, so the test repeats on each frame
    // and the change comes once the picture arrives.
    if (_marquees[static_cast<size_t>(next)]) showMarquee(next, true);
}

void NewspaperPopup::onPageTouch(rt::Event& event) {
    if (!_shown || !_shown->parent()) return;
    auto& touchEvent = static_cast<rt::TouchEvent&>(event);
    // Only the start of a touch on the shown picture counts, so one tap runs the action once.
    if (!touchEvent.getTouch(_shown.get(), rt::TouchPhase::Began)) return;
    ui::QLMLoadingScreen* screen = _neighbours.loadingScreen ? _neighbours.loadingScreen() : nullptr;
    if (!screen || screen->isDisposed() || !screen->enterButtonVisible()) return;
    // showMarquee sets _marqueeInd together with _shown, so the action belongs to the picture that
    // was touched.
    if (static_cast<size_t>(_marqueeInd) < _marqueeInfo.size())
        runAction(_marqueeInfo[static_cast<size_t>(_marqueeInd)].action);
}

void NewspaperPopup::runAction(const std::string& action) {
    // Splits at the first colon: "showIso:chair" gives the verb "showIso" and the argument
    // "chair". Without a colon the whole text is the verb, and an unknown verb does nothing.
    auto colon = action.find(':');
    std::string verb = action.substr(0, colon);
    std::string argument = colon == std::string::npos ? std::string() : action.substr(colon + 1);
    if (verb == "showIso") {
        if (argument.empty()) return;
        // The loading screen is ended before the shop is asked to open. An empty argument has
        // returned above and leaves the screen up.
        if (auto* screen = _neighbours.loadingScreen ? _neighbours.loadingScreen() : nullptr)
            screen->endLoadingScreen();
        if (_neighbours.shopShop) _neighbours.shopShop(argument);
    } else if (verb == "showPremium") {
        // Opens nothing here; it just stops the automatic change.
        close();
    }
}

void NewspaperPopup::close() {
    _rotating = false;
    // The frame subscription is made only in the constructor, so the change does not start again.
    // Page buttons still work.
    _frameSub.cancel();
}

// ---- The page ----

void NewspaperPopup::setVisible(bool visible) {
    // Calls after disposal are ignored, and visible() then reports false, so the owner need not
    // check first.
    if (!isDisposed()) AnimMovieWrapper::setVisible(visible);
}

bool NewspaperPopup::visible() const {
    return !isDisposed() && AnimMovieWrapper::visible();
}

void NewspaperPopup::onDispose() {
    if (isDisposed()) return;
    // Ended first, so a server answer or picture that comes during or after the teardown finds the
    // token dead and leaves the page alone.
    _life.end();
    close();
    _claimSubs.clear();
    for (auto& tween : _reveals) drop(tween);
    _reveals.clear();
    // The juggler is shared and outlives the page, so its tweens have to be taken off it here.
    drop(_fadeIn);
    drop(_fadeOut);
    endParticle();
    _subs.clear();
    // The loaders own the pictures and release them with their textures.
    for (auto& picture : _marquees)
        if (picture) picture->removeFromParent();
    _marquees.clear();
    // Disposed after the pictures have left the page, so nothing still on display loses its
    // texture.
    for (auto& loader : _loaders) loader->dispose();
    _loaders.clear();
    _shown.reset();
    _fadingOut.reset();
    for (auto& button : _marqueeButtons)
        if (button) button->dispose();
    _marqueeButtons.clear();
    for (auto& slot : _dayViews) slot->dispose();
    _dayViews.clear();
    _dateTxt.reset();
    _bonusTxt.reset();
}

}  // namespace qlm::popups
