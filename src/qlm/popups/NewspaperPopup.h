// The newspaper: the page that fills the loading screen while the town loads after a login, on the
// cover's child "Newspaper". It shows the game server's banners ("getMarquees"; a new one every
// MARQUEE_CHANGE_TIME with fades, one page button each, an action on touch once the Enter button
// shows) and the strip of five consecutive-login rewards ("getConsecutiveRewards" for the table,
// "canRedeemNextConsecutiveDay" at every login for the streak, "redeemNextConsecutiveDay" for the
// claim). The loading screen drives it through its newspaper interface.
//
// The table, the login answer, the localised strings and the load's progress may come in any
// order: answers that come before what they need wait, so the strip ends the same. `onLogin` puts
// the strip back to waiting first (no answer applied, no enabling asked, slots hidden), so a load
// enables only from its own login's answer; an answer to an earlier login is dropped.
//
// The claim credits nothing here until the server answers "NONE"; the credit is then mirrored on
// the player model with the day's record and the sun gems the strip shows for that day. After a
// refusal the strip asks "canRedeemNextConsecutiveDay" again and shows its answer, so a claim the
// server holds as taken is not offered again.
//
// Banner pictures come through the image loader, from the secure address while QLMConfig::SECURE
// is on; a picture that fails never shows, and the automatic change waits on it. Every deferred
// callback (server answers, pictures, fades, the particle's timer) is cut off by `dispose`.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "qlm/persist/ConsecutiveReward.h"
#include "qlm/persist/Marquee.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "runtime/amf/Value.h"
#include "runtime/events/LifeToken.h"

namespace rt {
class Image;
class Tween;
namespace particles {
class ParticleSystem;
}
}  // namespace rt
namespace tarnwick::loading {
class ImageLoader;
}
namespace tarnwick::utils {
class ExtendedTimer;
}
namespace qlm::ui {
class QLMButton;
class QLMTextField;
}  // namespace qlm::ui

namespace qlm::popups {

class DailyRewardUI;

class NewspaperPopup : public tarnwick::core::AnimMovieWrapper, public ui::QLMLoadingScreen::Newspaper {
public:
    static constexpr double MARQUEE_CHANGE_TIME = 8000;  // ms
    static constexpr double MARQUEE_FADE_SECONDS = 1.5;
    static constexpr double REVEAL_SECONDS = 0.5;
    static constexpr double PARTICLE_DELAY_MS = 2000;
    static constexpr double PARTICLE_FADE_SECONDS = 1;
    static constexpr float PARTICLE_ALPHA = 0.5f;
    static constexpr int NUM_DAYS = 5;
    static constexpr const char* CLAIM_SOUND = "NEWSPAPER_DAILY_BONUS";
    static constexpr const char* PARTICLE_XML = "NEWS_REWARD_REDEEM_PARTICLE_XML";
    static constexpr const char* PARTICLE_IMG = "NEWS_REWARD_REDEEM_PARTICLE_IMG";

    // What the page asks of the game around it; a missing hook means "not there".
    struct Neighbours {
        // The loading screen the page belongs to (for its Enter button and its closing).
        std::function<ui::QLMLoadingScreen*()> loadingScreen;
        // Opens the town shop at an object.
        std::function<void(const std::string& objectId)> shopShop;
    };
    // A factory for QLMLoadingScreen::setNewspaperFactory making this page.
    static ui::QLMLoadingScreen::NewspaperFactory factory(Neighbours neighbours);

    explicit NewspaperPopup(std::shared_ptr<rt::DisplayObject> movie, Neighbours neighbours = {});
    ~NewspaperPopup() override;

    void setupLocalizedComponents() override;
    void setLoadingState() override;
    void onLogin() override;
    void setVisible(bool visible) override;
    bool visible() const override;
    void enableRewards() override;
    // Stops the automatic banner change.
    void close();
    void setLoadRatio(double ratio) override;
    void onDispose() override;

    // The slots (empty before the localised strings), the table, the streak.
    const std::vector<std::unique_ptr<DailyRewardUI>>& dayViews() const { return _dayViews; }
    const std::optional<std::vector<persist::ConsecutiveReward>>& rewardTable() const {
        return _dailyRewardsSpec;
    }
    bool canRedeem() const { return _canRedeem; }
    int redeemDay() const { return _redeemDay; }
    bool rewardsAreReady() const { return _rewardsAreReady; }
    bool enableOnReady() const { return _enableOnReady; }
    int rewardItemsShowing() const { return _rewardItemsShowing; }
    // The banners.
    const std::vector<persist::Marquee>& marqueeInfo() const { return _marqueeInfo; }
    int marqueeIndex() const { return _marqueeInd; }
    // The picture of banner n once it has arrived.
    std::shared_ptr<rt::Image> marqueePicture(size_t n) const;
    // The picture on the page now, or none.
    const std::shared_ptr<rt::Image>& shownPicture() const { return _shown; }
    const std::vector<std::unique_ptr<ui::QLMButton>>& pageButtons() const { return _marqueeButtons; }
    bool rotating() const { return _rotating; }
    const std::shared_ptr<ui::QLMTextField>& bonusText() const { return _bonusTxt; }
    const std::shared_ptr<rt::particles::ParticleSystem>& particle() const { return _particle; }

private:
    void onRewardTable(const rt::Value& result);
    void applyRewardTable(const rt::Value& result);
    void onRedeemStatus(rt::Value result);
    void applyRedeemStatus(const rt::Value& result);
    void onClaim();
    void onClaimAnswer(const rt::Value& result, int day);
    void startParticle(const rt::DisplayObject& slot);
    void endParticle();
    void hideSlots();

    void onMarquees(const rt::Value& result);
    void onPicture(size_t index, const std::shared_ptr<rt::Image>& picture);
    void showMarquee(int n, bool fade);
    void finishFades();
    void checkMarquee();
    void onPageTouch(rt::Event& event);
    void runAction(const std::string& action);

    Neighbours _neighbours;
    std::shared_ptr<ui::QLMTextField> _dateTxt, _bonusTxt;
    std::vector<std::unique_ptr<DailyRewardUI>> _dayViews;
    std::optional<std::vector<persist::ConsecutiveReward>> _dailyRewardsSpec;
    std::optional<rt::Value> _pendingRewardTable, _pendingRewardResponse;
    bool _canRedeem = false;
    int _redeemDay = 0;
    bool _rewardsAreReady = false;
    bool _enableOnReady = false;
    int _rewardItemsShowing = 0;
    int _login = 0;  // counts the logins, so that an answer to an earlier one is dropped
    std::vector<std::shared_ptr<rt::Tween>> _reveals;

    std::vector<persist::Marquee> _marqueeInfo;
    std::vector<std::shared_ptr<rt::Image>> _marquees;
    std::vector<std::unique_ptr<tarnwick::loading::ImageLoader>> _loaders;
    std::vector<std::unique_ptr<ui::QLMButton>> _marqueeButtons;
    int _marqueeInd = 0;
    std::optional<double> _lastChange;
    std::shared_ptr<rt::Image> _shown, _fadingOut;
    std::shared_ptr<rt::Tween> _fadeIn, _fadeOut;

    std::shared_ptr<rt::particles::ParticleSystem> _particle;
    std::unique_ptr<tarnwick::utils::ExtendedTimer> _particleTimer;
    std::shared_ptr<rt::Tween> _particleFade;

    rt::Subscription _frameSub;
    bool _rotating = false;
    rt::SubscriptionBag _claimSubs, _timerSubs;
    rt::LifeToken _life;
};

}  // namespace qlm::popups
