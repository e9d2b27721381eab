// The friend choosers on the compiled town HUD art, over a logged-in fixture player whose friends
// the test sets, with the game-server link on the fake endpoint.
#pragma once

#include <string>
#include <vector>

#include "com/tarnwick/analytics/Analytics.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/FriendSelectPopup.h"
#include "qlm/popups/PopupFixture.h"
#include "support/CompiledContent.h"
#include "support/ModelFixture.h"

namespace qlmtest {

// Keeps its own copy of each tracked event, in the order raised, so a test can read the fields
// after the call that raised them has returned. The bool argument is ignored.
struct RecordingChooserTracker : tarnwick::analytics::Tracker {
    std::vector<tarnwick::analytics::AnalyticsEvent> events;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool) override { events.push_back(e); }
};

class FriendChooserFixture : public PopupFixtureOn<ModelFixture> {
protected:
    // The base set-up runs before the content check, and GTEST_SKIP returns from this function, so
    // in a skipped test the tracker stays null. The libraries and strings are registered before a
    // test builds its first chooser. Login belongs here too, because the helpers below use the
    // user without a null check.
    void SetUp() override {
        PopupFixtureOn::SetUp();
        if (!compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", compiledLibrary("art/ui/IsoHud_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_UI", compiledLibrary("art/ui/GenericUI_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("SHOP_UI", compiledLibrary("art/ui/ShopUI_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("LINKED_LIBRARY",
                                              compiledLibrary("art/ui/LinkedLibrary_atf.zip"));
        pugi::xml_document strings;
        strings.load_string(
            "<Strings context='en-us'><String id='FRIENDS_LEVEL'>LEVEL:{level}</String>"
            "<String id='HOORAY'>Hooray</String><String id='OOPS'>Oops</String>"
            "<String id='SUNGEM_POPUP_REQUEST_SENT'>SENT</String>"
            "<String id='SUNGEM_POPUP_ERROR_MESSAGE'>NOT SENT</String></Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
        startLink();
        login(fixturePlayer());
        tracker = std::make_shared<RecordingChooserTracker>();
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
    }

    // Without a name the friend becomes "Friend " plus the id, as in "Friend 5001".
    static qlm::persist::QLMFriend player(const std::string& socialId, const std::string& name = "",
                                          int xp = 0) {
        qlm::persist::QLMFriend f;
        f.socialId = socialId;
        f.displayName = name.empty() ? "Friend " + socialId : name;
        f.xp = xp;
        return f;
    }
    // Friends who play, with social ids from 5001 on.
    void givePlayers(int count) {
        // The reference changes the logged-in user's own list. Clearing first lets one test call
        // this repeatedly; a count of 3 leaves 5001, 5002 and 5003, and 0 leaves an empty list.
        auto& friends = qlm::model::UserManager::instance().user()->friends;
        friends.clear();
        for (int i = 0; i < count; ++i) friends.push_back(player(std::to_string(5001 + i)));
    }
    // Separate from the list givePlayers fills, so one id may stand in both.
    void giveSocialFriends(const std::vector<std::string>& ids) {
        auto& social = qlm::model::UserManager::instance().user()->socialFriends;
        social.clear();
        for (auto& id : ids)
            social.push_back(rt::Value::object({{"socialId", id}, {"displayName", "Social " + id}}));
    }
    static void click(tarnwick::core::AnimMovieWrapper* wrapper) {
        // A fatal assertion returns from this helper only; the calling test runs on after a null
        // wrapper.
        ASSERT_NE(wrapper, nullptr);
        wrapper->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    }
    // Ids in panel order, so comparing the result checks order as well as membership.
    static std::vector<std::string> listed(const qlm::popups::FriendSelectPopup& chooser) {
        std::vector<std::string> ids;
        for (auto* p : chooser.panels()) ids.push_back(p->friendRecord().socialId);
        return ids;
    }
    static bool noFriendsShown(const qlm::popups::FriendSelectPopup& chooser) {
        // A missing text field counts as not shown.
        return chooser.noFriendsTxt() && chooser.noFriendsTxt()->visible();
    }
    std::shared_ptr<qlm::ui::QLMPopup> callingPopup() {
        return std::make_shared<qlm::ui::QLMPopup>(std::make_shared<rt::Sprite>());
    }
    // Frames run after the popup is handed over, so a test goes on from half a second later.
    void show(const std::shared_ptr<qlm::ui::QLMPopup>& popup) {
        qlm::ui::QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
    }
    qlm::ui::QLMPopup* current() const {
        // Null when nothing is open or when the popup is of another type. The pointer owns
        // nothing.
        return dynamic_cast<qlm::ui::QLMPopup*>(qlm::ui::QLMPopupManager::instance().currentPopup().get());
    }

    std::shared_ptr<RecordingChooserTracker> tracker;
};

}  // namespace qlmtest
