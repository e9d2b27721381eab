// An older table of analytics categories and actions. The game sends none of these; they are
// kept for the trackers' configuration and for tools that read the table.
#pragma once

#include <string_view>

namespace qlm {

// Gives reporting labels as compile-time constants: an identifier, a flag, four category words and
// a long run of action phrases. There are no methods and no mutable state, so no order of calls
// matters and readers on different threads cannot disturb one another. The string_views point at
// literals, which live as long as the program, so a copy may be kept freely. As static constexpr
// members they are implicitly inline, and the header can be included widely without a separate
// definition.
class QLMTracking {
public:
    static constexpr std::string_view TRACKING_ID = "UA-31415926-1";
    // Fixed when the code is compiled: a branch on it is settled then, and changing it means
    // rebuilding the units that include this header.
    static constexpr bool TRACKING_ENABLED = true;

    // The category words are single and lower case, while the actions below may hold spaces.
    // Nothing here ties an action to a category, so code that pairs them must make that choice
    // itself.
    static constexpr std::string_view CATEGORY_GAME = "game";
    static constexpr std::string_view CATEGORY_SOCIAL = "social";
    static constexpr std::string_view CATEGORY_ECONOMY = "economy";
    static constexpr std::string_view CATEGORY_UI = "ui";

    // Load actions pair "begin" with "complete", here and for the hog loads below, but the
    // tutorial's hog step pairs "start" with "complete". A tool that matches openings to endings
    // has to accept both words.
    static constexpr std::string_view ACTION_APP_LOAD_BEGIN = "app load begin";
    static constexpr std::string_view ACTION_APP_LOAD_COMPLETE = "app load complete";
    static constexpr std::string_view ACTION_FIRST_CLICK = "first click";
    static constexpr std::string_view ACTION_TUTORIAL_PLAY_COMPLETE = "tutorial play complete";
    static constexpr std::string_view ACTION_TUTORIAL_HOG_START = "tutorial hog start";
    static constexpr std::string_view ACTION_TUTORIAL_HOG_COMPLETE = "tutorial hog complete";
    static constexpr std::string_view ACTION_TUTORIAL_BUILD_COMPLETE = "tutorial build complete";
    static constexpr std::string_view ACTION_TUTORIAL_COMPLETE = "tutorial complete";
    static constexpr std::string_view ACTION_HOG_LOAD_BEGIN = "hog load begin";
    static constexpr std::string_view ACTION_HOG_LOAD_COMPLETE = "hog load complete";
    // This text is also the tail of "tutorial hog complete", so compare whole strings: a substring
    // search for it would count the tutorial's step too.
    static constexpr std::string_view ACTION_HOG_COMPLETE = "hog complete";
    static constexpr std::string_view ACTION_HOG_REPLAY = "hog replay";
    static constexpr std::string_view ACTION_USER_LEVELUP = "user levelup";
    static constexpr std::string_view ACTION_APPEAL_LEVELUP = "appeal levelup";
    static constexpr std::string_view ACTION_EPISODE_COMPLETE = "episode complete";
    static constexpr std::string_view ACTION_QUEST_COMPLETE = "quest complete";
    static constexpr std::string_view ACTION_FRIEND_VISIT = "friend visit";
    static constexpr std::string_view ACTION_STREAM_POST = "stream post";
    static constexpr std::string_view ACTION_CHALLENGE_SEND = "challenge send";
    static constexpr std::string_view ACTION_CHALLENGE_ACCEPT = "challenge accept";
    static constexpr std::string_view ACTION_CHALLENGE_REFUSE = "challenge refuse";
    // The versus actions are separate strings that contain the plain challenge ones: "versus
    // challenge send" includes "challenge send". They also have a "complete" step, which the plain
    // challenge set lacks.
    static constexpr std::string_view ACTION_VERSUS_CHALLENGE_SEND = "versus challenge send";
    static constexpr std::string_view ACTION_VERSUS_CHALLENGE_ACCEPT = "versus challenge accept";
    static constexpr std::string_view ACTION_VERSUS_CHALLENGE_REFUSE = "versus challenge refuse";
    static constexpr std::string_view ACTION_VERSUS_CHALLENGE_COMPLETE = "versus challenge complete";
    static constexpr std::string_view ACTION_GIFT_SEND = "gift send";
    static constexpr std::string_view ACTION_GIFT_ACCEPT = "gift accept";
    static constexpr std::string_view ACTION_GIFT_REFUSE = "gift refuse";
    static constexpr std::string_view ACTION_STAFFING_REQUEST = "staffing request";
    static constexpr std::string_view ACTION_STAFFING_ACCEPT = "staffing accept";
    static constexpr std::string_view ACTION_STAFFING_REFUSE = "staffing refuse";
    static constexpr std::string_view ACTION_BUY_SILVER = "buy silver";
    static constexpr std::string_view ACTION_BUY_GOLD = "buy gold";
    static constexpr std::string_view ACTION_BUY_ENERGY = "buy energy";
    static constexpr std::string_view ACTION_BUY_TILE = "buy tile";
    static constexpr std::string_view ACTION_BUY_PREMIUM_TILE = "buy premium tile";
    static constexpr std::string_view ACTION_BUY_STAFFING = "buy staffing";
    static constexpr std::string_view ACTION_BUY_EXPANSION = "buy expansion";
    static constexpr std::string_view ACTION_BUY_SCENE = "buy scene";
    static constexpr std::string_view ACTION_BUY_QUEST_TASK = "buy quest task";
    // The text says more than the constant's name here and on the next line, so the string cannot
    // be rebuilt from the name by lowering its case.
    static constexpr std::string_view ACTION_BUY_MULTIPLIER = "buy multiplier hints";
    static constexpr std::string_view ACTION_BUY_SWAPPER = "buy swapper hints";
    static constexpr std::string_view ACTION_OPEN_NEWS = "open news";
    static constexpr std::string_view ACTION_OPEN_MESSAGES = "open messages";
    static constexpr std::string_view ACTION_OPEN_GIFTING = "open gifting";
    static constexpr std::string_view ACTION_OPEN_INVITE = "open invite";
    static constexpr std::string_view ACTION_OPEN_SHOP = "open shop";
    static constexpr std::string_view ACTION_CLOSE_HOG_SUMMARY = "close hog summary";
    static constexpr std::string_view ACTION_ENABLE_FULLSCREEN = "enable fullscreen";
    // For these three tool actions the name says USE but the text says "click"; search recorded
    // data by the text.
    static constexpr std::string_view ACTION_USE_X2_MULT = "click x2 multiplier";
    static constexpr std::string_view ACTION_USE_CLEANUP_TOOL = "click cleanup tool";
    static constexpr std::string_view ACTION_USE_SWAPPER_TOOL = "click swapper tool";
};

}  // namespace qlm
