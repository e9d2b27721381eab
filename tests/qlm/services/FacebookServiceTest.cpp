// The social-network service on a scripted platform facade: permissions, requests and redemptions.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "qlm/events/RedeemFacebookGiftEvent.h"
#include "qlm/services/FacebookService.h"
#include "support/ModelFixture.h"

namespace qlm::services {
namespace {

// Runs the service against the scripted platform with a player logged in. Popups don't close by
// themselves here: each closing callback is stored, so a test decides when a permission question
// is answered and how. Redemption events are flattened to strings so that a sequence can be
// compared at once.
class FacebookServiceTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        login(fixturePlayer());
        // No text is given for ITEM_REQUEST, which is why the item request further down goes out
        // with the bare id as its message.
        pugi::xml_document texts;
        ASSERT_TRUE(
            texts.load_string("<Strings context='FacebookService'>"
                              "<String id='CURRENCY_SHARE'>Have {quantity} gold</String>"
                              "<String id='STAFFING_REQUEST'>{player} needs staff at {landmark}</String>"
                              "</Strings>"));
        fb().setRequestTexts(std::make_unique<tarnwick::utils::StringDepot>(texts));
        fb().setPermissionPopup([this](int picture, const std::string&, const std::string&,
                                       const std::string&, const std::string&,
                                       std::function<void(bool)> closed) {
            EXPECT_EQ(picture, 4);
            // Storing the callback instead of calling it keeps the question open, which is what
            // makes a second question wait.
            openPopups.push_back(std::move(closed));
        });
        sub = fb().addEventListener(events::RedeemFacebookGiftEvent::GIFT_REDEEMED, [this](rt::Event& e) {
            auto& r = dynamic_cast<events::RedeemFacebookGiftEvent&>(e);
            // The parts are type, amount and error, with a dash when there is no error.
            redeemed.push_back(r.giftType + "|" + std::to_string(r.amount) + "|" + r.error.value_or("-"));
        });
    }
    FacebookService& fb() { return FacebookService::instance(); }

    std::vector<std::function<void(bool)>> openPopups;
    std::vector<std::string> redeemed;
    rt::Subscription sub;
};

TEST_F(FacebookServiceTest, ShareRedemptionsAreSplitAtTheFirstSemicolon) {
    // The part after the semicolon is the amount: 250 is taken as it is, while "lots" is no number
    // and falls back to 50. An error doesn't hold the event back but travels in it. A missing type
    // raises no event, marked here by the null, and leaves an error trace.
    struct Case {
        std::optional<std::string> type, error;
        const char* event;
    } cases[] = {
        {"quillmere:ShareCurrency;250", std::nullopt, "quillmere:ShareCurrency|250|-"},
        {"quillmere:ShareXP;lots", std::nullopt, "quillmere:ShareXP|50|-"},
        {"quillmere:SharePremium;5", "REQUEST_MAX_REDEEMED", "quillmere:SharePremium|5|REQUEST_MAX_REDEEMED"},
        {std::nullopt, "REQUEST_NOT_FOUND", nullptr}};
    for (auto& c : cases) {
        redeemed.clear();
        platform.redemption = ShareRedemption{c.error, 31, c.type};
        fb().redeemRequest(31);
        if (c.event)
            EXPECT_EQ(redeemed, std::vector<std::string>{c.event});
        else
            EXPECT_TRUE(redeemed.empty());
    }
    EXPECT_EQ(platform.log.back(), "redeemRequest 31|10215566778899001234")
        << "the social id goes out as text";
    EXPECT_TRUE(tracedLine("[FacebookService : Error] Request redemption missing type: REQUEST_NOT_FOUND"));
}

TEST_F(FacebookServiceTest, RequestsCarryWhatTheySendAndTheirReceivers) {
    platform.statuses["user_friends"] = "granted";
    fb().sendCurrencyRequest("11,22", 250);
    fb().sendStaffingRequest({"1", "2", "3"}, "Castle tower");
    fb().sendItemRequest({"9"}, "Lantern");
    EXPECT_EQ(platform.log,
              (std::vector<std::string>{
                  "appRequest Have 250 gold|11,22|quillmere:ShareCurrency",
                  "appRequest Mira Quill needs staff at Castle tower|1,2,3|QLM: HelpStaffLandmark",
                  "appRequest ITEM_REQUEST|9|QLM: HelpNeedItem"}));

    platform.log.clear();
    platform.statuses["publish_actions"] = "granted";
    FacebookStreamPost post;
    post.message = "Come share";
    post.imageUrl = "pic.png";
    // Type and amount are joined with a semicolon, the form redeemRequest splits again, and the
    // request is created before the post is published.
    fb().createShareRequest(post, RequestTypes::SHARE_CURRENCY, 250);
    EXPECT_EQ(platform.log, (std::vector<std::string>{
                                "createRequest quillmere:ShareCurrency;250|10215566778899001234|10",
                                "streamPublish Come share|-|https://apps.example/quillmere|pic.png|-"}));
}

TEST_F(FacebookServiceTest, ADeclinedPublishPermissionIsAskedOnceMore) {
    // The status stays declined after the question, so the post is not published and the log ends
    // at the renewed request.
    platform.statuses["publish_actions"] = "declined";
    FacebookStreamPost post;
    post.message = "Level 5";
    fb().streamPublish(post);
    EXPECT_EQ(platform.log, std::vector<std::string>{"requestPermission publish_actions renewed"});

    platform.log.clear();
    fb().postScore(1200);
    EXPECT_TRUE(platform.log.empty()) << "a score is posted only with the permission, no question";

    // This is the status the platform takes on once it has been asked, so the same call now goes
    // on from the question to publishing.
    platform.afterRequest["publish_actions"] = "granted";
    fb().streamPublish(post);
    EXPECT_EQ(platform.log.back(), "streamPublish Level 5|-|https://apps.example/quillmere||");
}

TEST_F(FacebookServiceTest, ASecondPopupQuestionWaitsForTheFirst) {
    int friendsOk = 0, friendsNo = 0, mailOk = 0, mailNo = 0;
    platform.afterRequest["user_friends"] = "granted";
    fb().CheckPermissionAndShowRequest(
        "user_friends", [&] { ++friendsOk; }, [&] { ++friendsNo; });
    // The email question arrives while the first popup is open, so it is queued and neither of its
    // callbacks runs yet.
    fb().CheckPermissionAndShowRequest(
        "email", [&] { ++mailOk; }, [&] { ++mailNo; });
    ASSERT_EQ(openPopups.size(), 1u);
    EXPECT_EQ(fb().waitingQuestions(), 1u);

    // A yes in the popup leads to the platform request, which afterRequest turns into granted, and
    // so to the first callback. The close also opens the next question.
    openPopups[0](true);
    EXPECT_EQ(friendsOk, 1);
    ASSERT_EQ(openPopups.size(), 2u) << "the waiting question gets its popup";
    openPopups[1](false);
    EXPECT_EQ(mailNo, 1);
    EXPECT_EQ(mailOk + friendsNo, 0);

    fb().CheckPermissionAndShowRequest(
        "email", [&] { ++mailOk; }, [&] { ++mailNo; });
    EXPECT_EQ(mailNo, 2) << "asked once since the start: no second popup";
    EXPECT_EQ(openPopups.size(), 2u);

    // user_friends was granted above, yet without a social handler the refusal callback runs.
    platform.socialHandler = false;
    fb().CheckPermissionAndShowRequest(
        "user_friends", [&] { ++friendsOk; }, [&] { ++friendsNo; });
    EXPECT_EQ(friendsNo, 1);
}

}  // namespace
}  // namespace qlm::services
