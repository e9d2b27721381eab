// The testers' cheats of debug runs, as console commands: the player's figures (each set through
// the player-state manager, then "updateUser" with the six figures of the model), items, the
// server clock, saving, loading and deleting the test account, fake messages, the analytics
// tracker and cohort, the hidden-object and town debugging aids, the loader's listings and the
// sponsored-offer providers. The root makes one at each game login in debug mode only; making one
// registers every command, replacing commands of the same names.
//
// The console keeps the commands after the cheats are gone: each command and each server answer
// holds the cheats weakly and does nothing once they are destroyed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/events/LifeToken.h"

namespace rt {
class ProductAnalytics;
}
namespace qlm::quest {
class QLMQuestEngine;
}
namespace qlm::model {
class UserManager;
}
namespace halcyra::platform {
class IOfferHandler;
}

namespace qlm::debug {

class UserCheats {
public:
    // The first day of the first cohort week (a Monday), as month, day and year.
    static constexpr int COHORT_START[3] = {1, 6, 2014};
    // The made-up item of the fake messages.
    static constexpr int FAKE_ITEM_ID = 124123;
    static constexpr int FAKE_MESSAGE_FIRST_ID = 1000;

    // What the cheats reach beyond the process-wide services; each may be left empty.
    struct Neighbours {
        std::function<quest::QLMQuestEngine*()> questEngine;
        // The root's daily-sale popup for a pack.
        std::function<void(int packId)> showPack;
        // A product-analytics client for a project token.
        std::function<std::shared_ptr<rt::ProductAnalytics>(const std::string& token)> productAnalytics;
        // The project token of "track", from the local debug settings; none: "track" refuses.
        std::optional<std::string> analyticsToken;
        // The build's platform word ("IOS", "ANDROID", ...).
        std::string version;
    };

    UserCheats(model::UserManager& users, Neighbours neighbours);
    virtual ~UserCheats();
    UserCheats(const UserCheats&) = delete;
    UserCheats& operator=(const UserCheats&) = delete;

    // The names this class registers, in registration order.
    static const std::vector<std::string>& commandNames();

    // The cohort date ("month/day/year", no leading zeros) of a day: the Monday of its week,
    // counted in whole weeks from COHORT_START (weeks before it round down).
    static std::string cohortFor(int month, int day, int year);
    // The providers in the order "listProviders" prints them: a provider with a promotion ready
    // goes before the first listed one of lower weight or with none ready; the others, and the
    // first, go last.
    static std::vector<std::shared_ptr<halcyra::platform::IOfferHandler>> orderProviders(
        const std::vector<std::shared_ptr<halcyra::platform::IOfferHandler>>& providers);

protected:
    // Held weakly by every command and answer: expired once the cheats are gone.
    rt::LifeToken::Weak life() const { return _life.weak(); }
    void print(const std::string& line) const;

private:
    void registerCommands();
    void addMessages(int count);
    void track();
    // Runs the setter, then sends the model's six figures.
    void setFigure(const std::function<void()>& setter);
    void updateUser();
    void giveItems(const std::string& item, int count);
    void saveUser();
    void loadUser(const std::string& userId);
    void setCohort(int month, int day, int year);
    void listProviders();
    void setProviderWeight(const std::string& name, double weight);
    void resetQuests();
    void showMessage(const std::string& title, const std::string& text);

    model::UserManager& _users;
    Neighbours _neighbours;
    rt::LifeToken _life;
};

}  // namespace qlm::debug
