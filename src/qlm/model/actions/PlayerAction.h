// One change the player makes to the town or the economy, as an object that `UserManager::run`
// carries through: `validate` judges it against the model first (a refused action changes nothing
// and sends nothing; `refused` tells the player why, when the player is to hear it), `apply` makes
// the change locally, `call` is the server call that records it, and once the server has answered
// either `settle` keeps what the answer carries or `undo` puts back what `apply` changed.
//
// An answer is agreed when its status is "NONE" (an action may ask more of it, such as the record
// it creates). A fault that the link gives up on reaches the action as an error record and is
// undone like a refusal; an answer whose outcome stays unknown never comes, and nothing is put back
// (the player is reloaded from the server instead). An action of several calls asks for the next
// one in `followUp` after each agreed call; the first call refused ends it.
//
// Town purchases and sales go one at a time with the server (`Lane`): one asked for while another
// is out waits in the manager's queue, sales first, and is applied only when it goes out. Actions
// keep no reference to a screen: what a screen hands in (the town's world for the placement rule)
// is held weakly and read only by `validate`.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qlm/persist/UserTownTile.h"
#include "qlm/services/DatabaseOperation.h"
#include "runtime/amf/Value.h"

namespace qlm::model {
class UserManager;
}

namespace qlm::model::actions {

// What an action takes from the player's figures when it goes out.
struct Price {
    int gold = 0;
    int roses = 0;
};

class PlayerAction {
public:
    enum class Lane { Free, Purchase, Sale };
    struct Call {
        std::string operation;
        std::vector<rt::Value> args;
    };
    // Hears whether the server agreed, once the action is over (a refusal has been undone).
    using Answered = std::function<void(bool agreed)>;

    virtual ~PlayerAction() = default;

    virtual Lane lane() const { return Lane::Free; }
    virtual bool validate(const UserManager& users) const = 0;
    virtual void refused(UserManager&) {}
    // False when the model holds nothing to act on any more (an object sold while the action
    // waited): nothing is sent and the action ends unanswered.
    virtual bool apply(UserManager& users) = 0;
    virtual Call call() const = 0;
    // Asked after each agreed call: the action's next call, if it has one.
    virtual std::optional<Call> followUp() { return std::nullopt; }
    virtual bool agreedBy(const rt::Value& answer) const { return agreed(answer); }
    virtual void settle(UserManager&, const rt::Value&) {}
    virtual void undo(UserManager& users, const rt::Value& answer, const services::DatabaseOperation& op) = 0;
    // The player's record was replaced (a reload) while the call was out: what the action took from
    // the former record is not given to the new one.
    virtual void playerReplaced() {}
    virtual Price price(const UserManager&) const { return {}; }

    void onAnswer(Answered answered) { _answered = std::move(answered); }
    const Answered& answered() const { return _answered; }

    // Whether the server's answer carries the status "NONE".
    static bool agreed(const rt::Value& answer);
    static std::string errorMessage(const rt::Value& answer);
    // The town-object record an answer carries as its data, if it is one.
    static std::optional<persist::UserTownTile> townTileIn(const rt::Value& data);
    // A figure of the player the answer carries beside its status (the ink after a use in `energy`,
    // the experience after a sale in `xp`).
    static std::optional<int> figureIn(const rt::Value& answer, const char* field);

private:
    Answered _answered;
};

}  // namespace qlm::model::actions
