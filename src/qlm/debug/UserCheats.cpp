/*
 * Registers the tester's console commands and carries them out on the user model, the server,
 * analytics, the ad offers and the quest engine. The constructor registers them all, and a typed
 * line later runs the stored handler. Figure commands change the local user first and then send
 * its state to the server; gifts work the other way round and change the model only once the
 * server has answered. The quest engine, the analytics client and the sales packs are reached
 * through callbacks in `_neighbours`, which may be empty.
 */
#include "qlm/debug/UserCheats.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <pugixml.hpp>
#include <utility>

#include "com/halcyra/platform/P2.h"
#include "com/halcyra/platform/offers/IOfferManager.h"
#include "com/tarnwick/analytics/Analytics.h"
#include "com/tarnwick/analytics/MixPanelTracker.h"
#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/core/Props.h"
#include "com/tarnwick/debug/Console.h"
#include "com/tarnwick/iso/IsoTileView.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/model/FakeQLMFriend.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RemoteItem.h"
#include "qlm/persist/UserItem.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/tutorial/TutorialController.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/QLMPopupManager.h"

namespace qlm::debug {

namespace {

using tarnwick::debug::Console;

services::DatabaseService& db() {
    return services::DatabaseService::instance();
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t civilDays(int64_t y, int64_t m, int64_t d) {
    // January and February are counted as the last months of the year before, so a leap day falls
    // at the very end of a year that starts in March: 29 February 2024 belongs to year 2023 here.
    y -= m <= 2;
    // The calendar repeats every 400 years, or 146097 days. The -399 makes the division round down
    // for negative years: y = -1 gives era -1 and yoe 399, keeping yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0 for
    // March, 31 for April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant moves day 0 from 1 March of year 0 to 1970-01-01. For that date y is 1969, era
    // 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

// The inverse of civilDays, by the same eras and March-based years; a change to one must be
// matched in the other. Day 0 gives era 4, yoe 369, doy 306 and mp 10, which comes out as 1
// January 1970.
void civilFrom(int64_t days, int64_t& y, int64_t& m, int64_t& d) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    // The corrections take the leap days out before dividing by 365; without them the last days of
    // a long run of years would spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // Months 10 and 11 of the March-based year are January and February, and the next line gives
    // them back the year that civilDays took off.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

int64_t floorDiv(int64_t a, int64_t b) {
    // Rounds towards minus infinity, where plain division would round towards zero: with b = 7, -1
    // gives -1, -7 gives -1 and -8 gives -2. The divisor must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

UserCheats::UserCheats(model::UserManager& users, Neighbours neighbours)
    : _users(users), _neighbours(std::move(neighbours)) {
    registerCommands();
}

UserCheats::~UserCheats() = default;

const std::vector<std::string>& UserCheats::commandNames() {
    // Kept by hand beside registerCommands. Nothing links the two, so a command added, renamed or
    // dropped there must be changed here as well.
    static const std::vector<std::string> names = {"addMessages",
                                                   "track",
                                                   "xp",
                                                   "energy",
                                                   "level",
                                                   "gold",
                                                   "roses",
                                                   "delete",
                                                   "multiplier",
                                                   "swapper",
                                                   "bubble",
                                                   "gems",
                                                   "cheatTime",
                                                   "resetQuests",
                                                   "ho_unlock",
                                                   "skip",
                                                   "pixelTest",
                                                   "saveUser",
                                                   "loadUser",
                                                   "setCohort",
                                                   "toggleCull",
                                                   "loaderPrint",
                                                   "loaderDiff",
                                                   "showAd",
                                                   "listProviders",
                                                   "setProviderWeight",
                                                   "alphabetize",
                                                   "hoSet",
                                                   "showPack"};
    return names;
}

void UserCheats::print(const std::string& line) const {
    Console::instance().print(line);
}

void UserCheats::registerCommands() {
    auto& console = Console::instance();
    // Each handler tests this token before it does anything else, and a new one must do the same:
    // the console is a singleton, so `this` may be gone by the time a line is typed.
    auto life = _life.weak();
    console.registerCommand(
        "addMessages",
        [this, life](int count) {
            if (life) addMessages(count);
        },
        "This cheat adds x messages to your message center");
    console.registerCommand(
        "track",
        [this, life] {
            if (life) track();
        },
        "this user will be tracked for this session");
    // One row per command that sets a single whole number through the user manager. A further
    // figure with such a setter needs only a row here and its name in commandNames.
    struct Figure {
        const char* command;
        void (model::UserManager::*set)(int);
        const char* description;
    };
    static constexpr Figure figures[] = {
        {"xp", &model::UserManager::updateUserXp, "Set user xp."},
        {"energy", &model::UserManager::updateUserEnergy, "Set user energy."},
        {"gold", &model::UserManager::updateUserGameCurrency, "Set game currency."},
        {"roses", &model::UserManager::updateUserPremiumCurrency, "Set premium currency."},
    };
    for (const Figure& f : figures) {
        auto set = f.set;
        console.registerCommand(
            f.command,
            [this, life, set](int amount) {
                if (!life) return;
                model::UserManager& users = _users;
                setFigure([&users, set, amount] { (users.*set)(amount); });
            },
            f.description);
    }
    console.registerCommand(
        "level",
        [this, life](int level) {
            if (!life) return;
            // The table's levels count from 0; below the first the table would answer its last.
            if (level < 1) {
                Console::instance().logError("no level below 1");
                return;
            }
            // The level is set through experience: "level 5" looks up the experience for index 4
            // and stores that, and the ordinary figure path then sends it.
            setFigure([&] { _users.updateUserXp(_users.getXpForLevel(level - 1)); });
        },
        "Set user level.");
    console.registerCommand(
        "delete",
        [life] {
            if (!life) return;
            // Sent without an answer callback, so the notice and the disabling of the console
            // follow at once, whatever the server replies.
            db().call("deleteUser", nullptr);
            Console::instance().print("PLEASE REFRESH GAME");
            Console::instance().setEnabled(false);
        },
        "delete user account, must refresh immediately after.");
    // The command typed and the item name sent to the server are separate strings: "gems", for
    // one, asks for "Deed".
    struct Gift {
        const char* command;
        const char* item;
        const char* description;
    };
    static constexpr Gift gifts[] = {
        {"multiplier", "multiplierHint", "Gives a user free hint multiplier gifts."},
        {"swapper", "swapperHint", "Gives a user free swapper hint tools."},
        {"bubble", "bubbleHint", "Gives a user free bubble hint tools."},
        {"gems", "Deed", "Gives a user sun gems"},
    };
    for (const Gift& g : gifts) {
        std::string item = g.item;
        console.registerCommand(
            g.command,
            [this, life, item](int count) {
                if (life) giveItems(item, count);
            },
            g.description);
    }
    // Five minutes go out as 300. The cast comes before the multiplication, so a large count
    // cannot overflow an int.
    console.registerCommand(
        "cheatTime",
        [life](int minutes) {
            if (!life) return;
            // The local server counts the shift in seconds.
            db().call("cheatTime", nullptr, static_cast<double>(minutes) * 60);
        },
        "adds given parameter <minutes> to the registered time.");
    console.registerCommand(
        "resetQuests",
        [this, life] {
            if (life) resetQuests();
        },
        "Resets your quest progress, but not your task progress.");
    console.registerCommand(
        "ho_unlock",
        [this, life] {
            if (!life) return;
            // The flag is a static of QLMConfig and outlives these cheats; a new set of cheats
            // toggles from whatever value stands.
            QLMConfig::HO_UNLOCKED = !QLMConfig::HO_UNLOCKED;
            print(QLMConfig::HO_UNLOCKED ? "HO_UNLOCKED enabled" : "HO_UNLOCKED disabled");
        },
        "Enables all hidden objects for HOGs. (toggle switch)");
    console.registerCommand(
        "skip",
        [life] {
            // Without a tutorial controller the command quietly does nothing.
            if (!life || !tutorial::TutorialController::exists()) return;
            tutorial::TutorialController::instance().skip();
        },
        "Skips the tutorial.");
    console.registerCommand(
        "pixelTest",
        [life] {
            if (!life) return;
            tarnwick::iso::IsoTileView::setDebugPixelTest(!tarnwick::iso::IsoTileView::debugPixelTest());
        },
        "toggles a graphical debugger for hit-areas on ISOs");
    console.registerCommand(
        "saveUser",
        [this, life] {
            if (life) saveUser();
        },
        "saves user state.");
    console.registerCommand(
        "loadUser",
        [this, life](std::string userId) {
            if (life) loadUser(userId);
        },
        "loads user state.");
    console.registerCommand(
        "setCohort",
        [this, life](int month, int day, int year) {
            if (life) setCohort(month, day, year);
        },
        "Sets the cohort with the given date (numbers): <month> <day> <year>.  Can only be called once per "
        "profile.");
    console.registerCommand(
        "toggleCull",
        [life] {
            if (life) tarnwick::conf::PellSettings::cull = !tarnwick::conf::PellSettings::cull;
        },
        "toggles culling on and off");
    console.registerCommand(
        "loaderPrint",
        [life] {
            if (life) tarnwick::loading::GlobalLoader::instance().debugPrintLoadedItems();
        },
        "Prints the items that are currently loaded.");
    console.registerCommand(
        "loaderDiff",
        [life] {
            if (life) tarnwick::loading::GlobalLoader::instance().debugPrintDiff();
        },
        "Prints the items that were added since the last diff");
    console.registerCommand(
        "showAd",
        [life] {
            if (life)
                halcyra::platform::P2::instance().offerManager().showBestCurrentPromo(std::string("ENERGY"));
        },
        "shows the best current Ad");
    console.registerCommand(
        "listProviders",
        [this, life] {
            if (life) listProviders();
        },
        "Lists the ad providers");
    console.registerCommand(
        "setProviderWeight",
        [this, life](std::string name, double weight) {
            if (life) setProviderWeight(name, weight);
        },
        "Lists the ad providers");
    console.registerCommand(
        "alphabetize",
        [this, life](std::optional<std::string> first) {
            if (!life) return;
            std::string letter = first.value_or("A");
            std::transform(letter.begin(), letter.end(), letter.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            // Every call flips the switch, with or without a letter. Typing a new letter while the
            // order is on turns it off, so changing the letter takes a second call, which turns it
            // on again with the letter given then ("A" if none).
            QLMConfig::HO_ALPHA = !QLMConfig::HO_ALPHA;
            QLMConfig::HO_ALPHA_START = letter;
            print(QLMConfig::HO_ALPHA ? "HO_ALPHA enabled" : "HO_ALPHA disabled");
        },
        "make hidden objects appear in alphabetical order");
    console.registerCommand(
        "hoSet",
        [this, life](std::string name) {
            if (!life) return;
            // Stored as typed and not checked here, so the printed line confirms the setting, not
            // that an object of that name exists.
            QLMConfig::NEXT_HO = name;
            print("NEXT_HO set to " + name);
        },
        "set a given hidden object to be next to appear by texture name or display name");
    console.registerCommand(
        "showPack",
        [this, life](int packId) {
            if (life && _neighbours.showPack) _neighbours.showPack(packId);
        },
        "Shows a specific sales pack");
}

// ------------------------------------------------------------------ the figures

void UserCheats::setFigure(const std::function<void()>& setter) {
    // Without a user neither the change nor the server call happens. The setter must run before
    // updateUser, which reads the figures back from the model and would otherwise send the old
    // ones.
    if (!_users.user()) return;
    setter();
    updateUser();
}

void UserCheats::updateUser() {
    const model::User* u = _users.user();
    if (!u) return;
    // All six values go out even when one has changed, and they go by position, so their order is
    // part of the agreement with the server. They come from the model, so the server gets what the
    // manager stored rather than what was typed.
    db().call("updateUser", nullptr, u->xp, u->energy(), u->gameCurrency, u->premiumCurrency, u->sfxMuted,
              u->musicMuted);
}

void UserCheats::giveItems(const std::string& item, int count) {
    // The answer arrives later, when the cheats may be gone, hence a token of its own for the
    // callback.
    auto life = _life.weak();
    db().call(
        "cheatGiveItems",
        [this, life](const rt::Value& result) {
            // An answer with any code but "NONE" is dropped without a message, and the user's
            // items stay as they were.
            if (!life || services::DatabaseService::errorCodeOf(result) != "NONE") return;
            Console::instance().log("got give items response");
            rt::Value data = result.isObject() ? result.get("data") : rt::Value();
            // Only a UserItem record is converted and redeemed. A successful answer with other
            // data is logged above but changes nothing.
            if (rt::isRecord<persist::UserItem>(data))
                _users.redeemAGift(rt::fromValue<persist::UserItem>(data));
        },
        item, count);
}

// ------------------------------------------------------------------ the test account

void UserCheats::saveUser() {
    auto life = _life.weak();
    db().call("saveUser", [this, life](const rt::Value& result) {
        if (!life || services::DatabaseService::errorCodeOf(result) != "NONE") return;
        rt::Value data = result.isObject() ? result.get("data") : rt::Value();
        // The server's data is taken as the id under which the state was saved, whether it comes
        // as text or as a number. Missing data leaves the id blank in the popup, which is still
        // shown.
        std::string id = data.isNullish() ? std::string() : data.toString();
        showMessage("User Saved", "User ID: " + id + "\nPlease refresh to continue.");
    });
}

void UserCheats::loadUser(const std::string& userId) {
    auto life = _life.weak();
    db().call(
        "loadUser",
        [this, life, userId](const rt::Value& result) {
            // The popup repeats the id that was asked for, from the callback's own copy; the
            // caller's string may be gone by then, and the answer is read only for its error code.
            if (!life || services::DatabaseService::errorCodeOf(result) != "NONE") return;
            showMessage("User Loaded", "User ID: " + userId + "\nPlease refresh to continue.");
        },
        userId);
}

void UserCheats::showMessage(const std::string& title, const std::string& text) {
    // With no popup manager the message is lost, though the save or load has already been done by
    // the server.
    if (!ui::QLMPopupManager::exists()) return;
    ui::QLMPopupManager::instance().showAtDeepest(std::make_shared<ui::GenericSmallPopup>(title, text));
}

// ------------------------------------------------------------------ messages

void UserCheats::addMessages(int count) {
    // Sender, item and time are made once and shared by all the messages, which go straight into
    // the local library with no server call. Ids run upwards from FAKE_MESSAGE_FIRST_ID: a count
    // of 3 uses that id and the next two, and a later run starts from the same id again. A count
    // of zero or less adds nothing.
    persist::QLMFriend sender = model::FakeQLMFriend::make();
    persist::RemoteItem item;
    item.id = FAKE_ITEM_ID;
    item.displayName = "TEST TEST";
    item.earnedCost = 1234;
    item.internalId = "TEST";
    item.level = 9000;
    item.premiumCost = 1000;
    item.description = "THIS IS A TEST";
    item.value = "TEST";
    rt::Value entity = rt::toValue(item);
    rt::Date now{tarnwick::core::FrameTicker::current().nowMs()};
    auto& messages = data::MessageLibrary::instance();
    for (int i = 0; i < count; ++i)
        messages.addMessage({FAKE_MESSAGE_FIRST_ID + i,
                             std::string(data::MessageTypes::GIFT_REQUEST_RESPONSE), sender, now, entity,
                             true});
}

// ------------------------------------------------------------------ analytics

void UserCheats::track() {
    // Both the token and the factory that makes a client from it are needed; with either missing,
    // the same error line is logged and no tracker is added.
    if (!_neighbours.analyticsToken || !_neighbours.productAnalytics) {
        Console::instance().logError("no analytics token in the local debug settings; nothing is tracked");
        return;
    }
    auto client = _neighbours.productAnalytics(*_neighbours.analyticsToken);
    // The factory may also answer with no client, which ends the command silently.
    if (!client) return;
    const model::User* u = _users.user();
    std::string name = "facebook";
    // The tracker is called "facebook" for every version but "IOS". There it is "ios-synced" when
    // the user has a social id, and "ios" when the id is empty or no user is loaded.
    if (_neighbours.version == "IOS") name = u && !u->socialId.empty() ? "ios-synced" : "ios";
    auto& analytics = tarnwick::analytics::Analytics::instance();
    analytics.addTracker(std::make_shared<tarnwick::analytics::MixPanelTracker>(std::move(client), name));
    // Set once the new tracker is in the list, and left alone when the platform has no user id.
    if (auto id = halcyra::platform::P2::instance().userId()) analytics.setUserID(*id);
}

// Names the week a date falls in by the date of that week's first day, in weeks counted from
// COHORT_START (month, day, year). A date 10 days after the start is in week 1 and gives the start
// plus 7 days; one day before it is in week -1 and gives the start minus 7, which is why floorDiv
// is used. The parts are not padded with zeros.
std::string UserCheats::cohortFor(int month, int day, int year) {
    int64_t start = civilDays(COHORT_START[2], COHORT_START[0], COHORT_START[1]);
    int64_t weeks = floorDiv(civilDays(year, month, day) - start, 7);
    int64_t y = 0, m = 0, d = 0;
    civilFrom(start + weeks * 7, y, m, d);
    return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
}

void UserCheats::setCohort(int month, int day, int year) {
    // Sent with every later event; a later call sets it again.
    tarnwick::analytics::Analytics::instance().setProperty({{"Cohort", cohortFor(month, day, year)}});
}

// ------------------------------------------------------------------ offers

std::vector<std::shared_ptr<halcyra::platform::IOfferHandler>> UserCheats::orderProviders(
    const std::vector<std::shared_ptr<halcyra::platform::IOfferHandler>>& providers) {
    // Keeps the ready providers in front, heaviest first, and the others behind them in the order
    // given. Take A (5, ready), B (9, not ready) and C (7, ready): A starts the list, B goes to
    // the end, and C goes before A, giving C, A, B.
    std::vector<std::shared_ptr<halcyra::platform::IOfferHandler>> out;
    for (const auto& p : providers) {
        if (!p) continue;
        auto at = out.end();
        // One that is not ready keeps the end position whatever its weight. The comparison below
        // is strict, so a ready one of equal weight goes behind those already listed.
        if (!out.empty() && p->isPromoReady())
            at = std::find_if(out.begin(), out.end(), [&](const auto& listed) {
                return listed->weight() < p->weight() || !listed->isPromoReady();
            });
        out.insert(at, p);
    }
    return out;
}

void UserCheats::listProviders() {
    std::vector<std::shared_ptr<halcyra::platform::IOfferHandler>> all;
    // Null handlers may be gathered here, since orderProviders leaves them out before anything is
    // read from them.
    for (auto& [key, handler] : halcyra::platform::P2::instance().offerManager().getAllHandlers())
        all.push_back(handler);
    for (const auto& p : orderProviders(all))
        print(p->name() + "  weight : " + tarnwick::core::numberToText(p->weight()) +
              "  available : " + (p->isPromoReady() ? "true" : "false"));
}

void UserCheats::setProviderWeight(const std::string& name, double weight) {
    auto& offers = halcyra::platform::P2::instance().offerManager();
    // A handler matches by its key in the map or by its own name, so one call can set several.
    // When nothing matches, no weight changes and nothing is printed.
    for (auto& [key, handler] : offers.getAllHandlers())
        if (handler && (key == name || handler->name() == name)) handler->setWeight(weight);
}

// ------------------------------------------------------------------ quests

void UserCheats::resetQuests() {
    // The engine is asked for on each call instead of being kept, so the command acts on the one
    // that exists now, or on none.
    quest::QLMQuestEngine* engine = _neighbours.questEngine ? _neighbours.questEngine() : nullptr;
    if (!engine) return;
    // An empty document stands in for the saved state, so the engine loads a state with no
    // recorded progress. The counts are read after that and describe the engine as it stands after
    // the reset.
    pugi::xml_document empty;
    engine->loadSavedState(empty);
    print("You have " + std::to_string(engine->completedQuests().size()) + " quests completed. " +
          std::to_string(engine->enabledQuests().size()) + " quest(s) is enabled.");
}

}  // namespace qlm::debug
