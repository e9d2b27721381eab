// The friends screen, its panels, the visit reward and the scene leaderboard on the compiled art,
// over a logged-in fixture player whose friends and messages the test sets, with the game-server
// link on the fake endpoint and strings that show their parameters ("KEY:value").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "com/tarnwick/analytics/Analytics.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/MessageCenter.h"
#include "qlm/persist/RemoteItem.h"
#include "qlm/popups/PopupFixture.h"
#include "qlm/ui/StageFacebookUserIcon.h"
#include "runtime/amf/RecordType.h"
#include "support/CompiledContent.h"
#include "support/ModelFixture.h"

namespace qlmtest {

// Stores copies, because the event arrives by reference and may not outlast the call.
struct RecordingSocialTracker : tarnwick::analytics::Tracker {
    std::vector<tarnwick::analytics::AnalyticsEvent> events;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool) override { events.push_back(e); }
};

// Stands in for picture loading without fetching anything. A request stays in pending until the
// test calls its callback or the code under test cancels it, so both a late picture and a
// cancelled one can be played.
class CountingPictures : public qlm::ui::PictureSource {
public:
    int start(const std::string& url, Done done) override {
        urls.push_back(url);
        // Handles count up from 1 and are not reused, so 0 is never handed out.
        pending[++last] = std::move(done);
        return last;
    }
    // Erasing an unknown handle does nothing. The address stays in urls, which therefore counts
    // requests made, not requests still open.
    void cancel(int handle) override { pending.erase(handle); }
    std::vector<std::string> urls;
    std::map<int, Done> pending;
    int last = 0;
};

class SocialScreensFixture : public PopupFixtureOn<ModelFixture> {
protected:
    void SetUp() override {
        PopupFixtureOn::SetUp();
        // The skip leaves only this function, so a derived SetUp must check IsSkipped() before it
        // uses the player or the tracker.
        if (!compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
        for (auto [key, path] : {std::pair{"ISO_HUD", "art/ui/IsoHud_atf.zip"},
                                 std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                                 std::pair{"SHOP_UI", "art/ui/ShopUI_atf.zip"},
                                 std::pair{"GENERIC_POPUP", "art/ui/GenericPopup_atf.zip"},
                                 std::pair{"HOG_GUI", "art/ui/HogGui_atf.zip"},
                                 std::pair{"LINKED_LIBRARY", "art/ui/LinkedLibrary_atf.zip"}})
            tarnwick::ui::UiLibraries::setLibrary(key, compiledLibrary(path));
        pugi::xml_document strings;
        // Most texts echo their parameters, so a test can see which values were passed and not
        // only which key. The month names cover 1, 2, 3 and 12, so message dates should fall in
        // those months.
        strings.load_string(
            "<Strings context='en-us'>"
            "<String id='FRIENDS_LEVEL'>LEVEL:{level}</String>"
            "<String id='FRIENDS_GIFT_SENT_TO_NAME'>SENT_TO:{name}</String>"
            "<String id='AND'>and</String><String id='FRIENDS_AND_NUM_MORE'>MORE:{num}</String>"
            "<String id='MSG_SENT_YOU_GIFT'>SENT_YOU:{name}:{item}</String>"
            "<String id='MSG_BEACON_HELP'>BEACON:{name}</String>"
            "<String id='MSG_LOOKING_FOR'>LOOKING:{name}:{item}</String>"
            "<String id='MSG_SENT_GIFT'>SENT_GIFT:{name}:{item}</String>"
            "<String id='MSG_DATE'>{weekday} {month} {day} {year}</String>"
            "<String id='DATE_WEEKDAY_0'>Sun</String><String id='DATE_WEEKDAY_1'>Mon</String>"
            "<String id='DATE_WEEKDAY_2'>Tue</String><String id='DATE_WEEKDAY_3'>Wed</String>"
            "<String id='DATE_WEEKDAY_4'>Thu</String><String id='DATE_WEEKDAY_5'>Fri</String>"
            "<String id='DATE_WEEKDAY_6'>Sat</String><String id='DATE_MONTH_1'>Jan</String>"
            "<String id='DATE_MONTH_2'>Feb</String><String id='DATE_MONTH_3'>Mar</String>"
            "<String id='DATE_MONTH_12'>Dec</String>"
            "<String id='VISIT_NAMES_FOREST'>FOREST:{name}</String>"
            "<String id='VISIT_NAMES_GAVE_GIFT'>GAVE:{name}</String>"
            "<String id='Visit_Friend_TITLE'>VISITED:{username}:{friendname}</String>"
            "<String id='GREETING'>HELLO:{name}</String>"
            "<String id='ITEM_SWAP'>Swapper</String>"
            "</Strings>");
        tarnwick::utils::Localization::instance().loadXML(strings);
        // The icons keep a plain pointer to a member of this fixture, which is why TearDown has to
        // take it back before the fixture is destroyed.
        qlm::ui::StageFacebookUserIcon::setPictureSource(&pictures);
        startLink();
        login(fixturePlayer());
        tracker = std::make_shared<RecordingSocialTracker>();
        tarnwick::analytics::Analytics::instance().addTracker(tracker);
    }
    void TearDown() override {
        qlm::ui::StageFacebookUserIcon::setPictureSource(nullptr);
        PopupFixtureOn::TearDown();
    }

    // Builds a friend whose fields all follow from the id and first name. Id 7 without a social id
    // gets "9007", and the picture address is made from that, so a requested address tells which
    // friend it was for.
    static qlm::persist::QLMFriend buddy(double id, const std::string& first, int xp = 0,
                                         const std::string& socialId = "") {
        qlm::persist::QLMFriend f;
        f.id = id;
        f.firstName = first;
        f.displayName = first + " Stone";
        f.xp = xp;
        // Without the cast to an integer, to_string would write the double with decimals, as in
        // "9007.000000".
        f.socialId = socialId.empty() ? std::to_string(static_cast<long long>(id) + 9000) : socialId;
        f.thumbnailPhotoUrl = "http://pics/" + f.socialId + ".jpg";
        return f;
    }
    // Needs a logged-in player, as the pointer is dereferenced unchecked.
    static qlm::model::User& user() { return *qlm::model::UserManager::instance().user(); }
    // The display name is a string key, not a text: the default ITEM_SWAP reads as "Swapper"
    // through the table in SetUp.
    static rt::Value item(const std::string& internalId, const std::string& displayName = "ITEM_SWAP") {
        qlm::persist::RemoteItem i;
        i.internalId = internalId;
        i.displayName = displayName;
        return rt::toValue(i);
    }
    // A message-centre record from a friend of the player (made one with `befriend`).
    static rt::Value record(int id, const std::string& type, double senderId, rt::Value entity = {},
                            double ms = 86400000.0) {
        qlm::persist::MessageCenter m;
        m.id = id;
        m.senderId = senderId;
        m.receiverId = user().userId;
        // Adding the id gives records with the same base time distinct dates in id order: ids 1
        // and 2 lie one millisecond apart.
        m.createdDate = rt::Date{ms + id};
        m.messageType = type;
        // A caller who passes no entity gets an explicit null in the record instead of an
        // undefined value.
        m.specificEntity = entity.isUndefined() ? rt::Value::null() : std::move(entity);
        return rt::toValue(m);
    }
    // Replaces the whole list, so a second call drops the friends of the first.
    static void befriend(const std::vector<qlm::persist::QLMFriend>& friends) { user().friends = friends; }
    // Empties the library and imports the records, as the server's answer would.
    static void holdMessages(std::vector<rt::Value> records) {
        // The library is a singleton, so records left by an earlier call or test would otherwise
        // mix with these.
        auto& library = qlm::data::MessageLibrary::instance();
        library.removeAllMessages();
        library.importMessages(rt::Value::array(std::move(records)));
    }
    // Sends the click event straight to the button, without a touch or a hit test. On null the
    // assertion leaves only this helper, and the calling test goes on.
    static void click(tarnwick::core::AnimMovieWrapper* wrapper) {
        ASSERT_NE(wrapper, nullptr);
        wrapper->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    }
    void show(const std::shared_ptr<qlm::ui::QLMPopup>& popup) {
        qlm::ui::QLMPopupManager::instance().showPopup(popup);
        seconds(0.5);
    }
    size_t sent(const std::string& op) const { return remote.sentCount(op); }
    // Searches from the newest call backwards and gives null if the operation was never sent. The
    // result points into remote.sent, so read it before more calls are recorded or the list is
    // cleared.
    const FakeRemoteEndpoint::Sent* lastSent(const std::string& op) const {
        for (auto it = remote.sent.rbegin(); it != remote.sent.rend(); ++it)
            if (it->name == op) return &*it;
        return nullptr;
    }

    CountingPictures pictures;
    std::shared_ptr<RecordingSocialTracker> tracker;
};

}  // namespace qlmtest
