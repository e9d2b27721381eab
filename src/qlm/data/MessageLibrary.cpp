/*
 * Fetches inbox records from the server, keeps them as messages sorted oldest first and sends back
 * the player's answers. checkForMessages passes `lastUpdate` to the server, and importMessages
 * moves that time forward, builds the messages and announces them. Accepting sends the answer, and
 * restore puts the message back if the server does not agree; taking a message off the list is a
 * separate call. A won challenge is passed on as a quest event once its result is accepted.
 */
#include "qlm/data/MessageLibrary.h"

#include <algorithm>
#include <stdexcept>

#include "com/tarnwick/core/Props.h"
#include "qlm/QLMConfig.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/VersusChallenge.h"
#include "qlm/model/GameNeighbours.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/MessageCenter.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/amf/RecordType.h"

namespace qlm::data {

namespace {
services::DatabaseService& db() {
    return services::DatabaseService::instance();
}

enum class Kind { Gift, Help, Challenge, None };
// Sorts type codes into families, so that asking for one type also brings its relatives: a sent
// gift and a gift request response are both Gift. Codes not named here, such as the quest reward,
// fall to None.
Kind kindOf(std::string_view t) {
    if (t == MessageTypes::GIFT_SENT_TO_USER || t == MessageTypes::GIFT_REQUEST_RESPONSE) return Kind::Gift;
    if (t == MessageTypes::STAFFING_REQUESTED_FROM_USER || t == MessageTypes::DEED_REQUESTED_FROM_USER ||
        t == MessageTypes::ENERGY_REQUESTED_FROM_USER || t == MessageTypes::JOIN_RAID_INVITE)
        return Kind::Help;
    if (t == MessageTypes::CHALLENGE_SENT_TO_USER || t == MessageTypes::CHALLENGE_RESULT)
        return Kind::Challenge;
    return Kind::None;
}

std::string dateText(const std::optional<rt::Date>& d) {
    return d ? tarnwick::core::numberToText(d->ms) : std::string("null");
}
}  // namespace

MessageLibrary::MessageLibrary()
    : Singleton("[MessageLibrary : Error] Can not instantiate singleton MessageLibrary.") {}

void MessageLibrary::checkForMessages() {
    QLMConfig::traceString("last update: " + dateText(lastUpdate));
    // Null stands for "no time yet" on the first check.
    rt::Value since = lastUpdate ? rt::Value(*lastUpdate) : rt::Value::null();
    db().call(
        "messageCenterUpdate",
        [](const rt::Value& result) {
            // After a failure `lastUpdate` is unchanged, so the next check asks from the same
            // time.
            if (services::DatabaseService::errorCodeOf(result) != "NONE") return;
            MessageLibrary::instance().importMessages(result.get("data"));
        },
        since);
}

void MessageLibrary::importMessages(const rt::Value& list) {
    auto* user = model::UserManager::instance().user();
    auto& scenes = SceneLibrary::instance();
    for (auto& raw : list.listItems()) {
        persist::MessageCenter record = persist::MessageCenter::toMessageCenter(raw);
        bool fromPlayer = user && record.senderId == user->userId;
        std::optional<rt::Date> date = record.createdDate;
        // The player's own staffing request makes no message below; it counts here by the time it
        // was answered, or not at all while it has no such time.
        if (record.messageType == MessageTypes::STAFFING_REQUESTED_FROM_USER && fromPlayer)
            date = record.respondedDate;
        // Keeps the newest time seen: records dated 100, 300 and 200 leave 300.
        if (date && (!lastUpdate || lastUpdate->ms < date->ms)) lastUpdate = date;
        if (!user) continue;

        const std::string& type = record.messageType;
        auto make = [&](const std::string& t, double from, std::optional<rt::Date> when, rt::Value data) {
            // The sender must be among the user's friends; a record from anyone else makes no
            // message.
            auto sender = user->getFriend(from);
            if (!sender) return;
            _messages.push_back({record.id, t, *sender, when.value_or(rt::Date{}), std::move(data), true});
        };
        if (type == MessageTypes::GIFT_SENT_TO_USER || type == MessageTypes::GIFT_REQUEST_RESPONSE ||
            type == MessageTypes::DEED_REQUESTED_FROM_USER || type == MessageTypes::JOIN_RAID_INVITE ||
            type == MessageTypes::CHALLENGE_RESULT) {
            make(type, record.senderId, record.createdDate, record.specificEntity);
        } else if (type == MessageTypes::STAFFING_REQUESTED_FROM_USER) {
            if (!fromPlayer) make(type, record.senderId, record.createdDate, record.specificEntity);
        } else if (type == MessageTypes::CHALLENGE_SENT_TO_USER) {
            auto c = rt::fromValue<persist::Challenge>(record.specificEntity);
            // The same record can reach either player. For user 7, a challenge with uid 7 and rid
            // 9 becomes a result shown from 9; with uid 9 and rid 7 it becomes a challenge sent by
            // 9.
            bool mine = c.uid == user->userId;
            double other = mine ? c.rid : c.uid;
            std::string t(mine ? MessageTypes::CHALLENGE_RESULT : MessageTypes::CHALLENGE_SENT_TO_USER);
            // Tested here as well as in `make`, because marking the scene does not go through
            // `make`.
            if (!user->getFriend(other)) continue;
            std::string sceneId = c.scene && c.scene->item ? c.scene->item->internalId : std::string();
            bool blitz = c.scene && c.scene->isBlitz;
            // An accepted challenge that is not blitz marks its scene and makes no message.
            // Otherwise a message appears while it is unaccepted or once it has been responded to,
            // so a blitz challenge accepted but not yet responded to shows nothing.
            if (!blitz && c.acceptedDate) {
                scenes.markChallengedScene(sceneId);
            } else if (!c.acceptedDate || c.respondedDate) {
                make(t, other, c.createdDate, record.specificEntity);
            }
        }
    }
    // New entries were appended behind older ones, so the whole list is sorted again; entries with
    // equal times keep their order. restore relies on this order.
    std::stable_sort(_messages.begin(), _messages.end(), [](const Message& a, const Message& b) {
        return a.timestampTime() < b.timestampTime();
    });
    dispatchEventWith(MessageLibraryEvent::MESSAGES_RETRIEVED);
}

std::vector<Message> MessageLibrary::getMessageByType(std::string_view type) const {
    // Raid invites are returned along with the help requests but cannot be asked for by their own
    // type, which throws like an unknown one.
    Kind kind = type == MessageTypes::JOIN_RAID_INVITE ? Kind::None : kindOf(type);
    if (kind == Kind::None)
        throw std::invalid_argument("[MessageLibrary : Error] Invalid message type: " + std::string(type));
    std::vector<Message> out;
    for (auto& m : _messages)
        if (kindOf(m.type) == kind) out.push_back(m);
    return out;
}

void MessageLibrary::removeMessage(const Message& message) {
    // Compares addresses, not ids, so `message` has to refer to the element held in the list; an
    // equal copy does not match. After the erase the reference no longer stands for the removed
    // message.
    for (auto it = _messages.begin(); it != _messages.end(); ++it)
        if (&*it == &message) {
            _messages.erase(it);
            return;
        }
    QLMConfig::traceString("[MessageLibrary : Warning] Message not found, unable to remove.");
}

void MessageLibrary::removeMessageByMessageId(int id) {
    auto before = _messages.size();
    // remove_if moves the kept messages to the front and erase cuts off the rest, so each message
    // with this id goes.
    _messages.erase(
        std::remove_if(_messages.begin(), _messages.end(), [id](const Message& m) { return m.id == id; }),
        _messages.end());
    if (_messages.size() == before)
        QLMConfig::traceString("WARNING: could NOT remove message by messageId   id: " + std::to_string(id));
}

std::function<void(bool)> MessageLibrary::restoreUnlessAgreed(const Message& m) {
    auto life = _life.weak();
    // Holds a copy of the message, because the original may have left the list by the time the
    // server answers.
    return [this, life, m](bool agreed) {
        if (!agreed && life) restore(m);
    };
}

void MessageLibrary::restore(const Message& m) {
    // A message still in the list under this id is left alone, without a second entry or an event.
    if (std::any_of(_messages.begin(), _messages.end(), [&](const Message& held) { return held.id == m.id; }))
        return;
    // Finds the place after entries of equal time: restoring time 20 into 10, 20, 20, 30 puts it
    // just before 30.
    auto at = std::upper_bound(_messages.begin(), _messages.end(), m, [](const Message& a, const Message& b) {
        return a.timestampTime() < b.timestampTime();
    });
    _messages.insert(at, m);
    dispatchEventWith(MessageLibraryEvent::MESSAGE_RESTORED);
}

void MessageLibrary::acceptMessage(const Message& m) {
    const std::string& t = m.type;
    auto answered = restoreUnlessAgreed(m);
    // Database calls answer with a result whose error code must be "NONE"; redeemGift takes the
    // yes-or-no callback directly.
    auto byCode = [answered](const rt::Value& result) {
        answered(services::DatabaseService::errorCodeOf(result) == "NONE");
    };
    if (t == MessageTypes::GIFT_SENT_TO_USER || t == MessageTypes::GIFT_REQUEST_RESPONSE) {
        model::UserManager::instance().redeemGift(m.id, answered);
    } else if (t == MessageTypes::STAFFING_REQUESTED_FROM_USER) {
        db().call("respondToHelpRequestByMessageCenterId", byCode, m.id, true);
    } else if (t == MessageTypes::DEED_REQUESTED_FROM_USER) {
        db().call("responseToGiftRequest", byCode, m.id, true);
    } else if (t == MessageTypes::CHALLENGE_SENT_TO_USER) {
        auto c = rt::fromValue<persist::Challenge>(m.data);
        if (c.scene && c.scene->item) SceneLibrary::instance().markChallengedScene(c.scene->item->internalId);
        db().call("acceptChallengeByMessageCenterId", byCode, m.id);
    } else if (t == MessageTypes::CHALLENGE_RESULT) {
        db().call("seenChallengeResponseByMessageCenterId", byCode, m.id);
        auto c = rt::fromValue<persist::Challenge>(m.data);
        // Only a strictly higher score is a win; 500 against 500 sends no event.
        if (c.uPoints > c.rPoints) challengeWin(c);
    }
}

// The requests sent from here carry no callback, so a refusal by the server does not bring the
// message back.
void MessageLibrary::declineMessage(const Message& m) {
    const std::string& t = m.type;
    if (t == MessageTypes::GIFT_SENT_TO_USER || t == MessageTypes::GIFT_REQUEST_RESPONSE) {
        db().call("cancelGift", nullptr, m.id);
    } else if (t == MessageTypes::STAFFING_REQUESTED_FROM_USER) {
        db().call("respondToHelpRequestByMessageCenterId", nullptr, m.id, false);
    } else if (t == MessageTypes::DEED_REQUESTED_FROM_USER) {
        db().call("responseToGiftRequest", nullptr, m.id, false);
    } else if (t == MessageTypes::CHALLENGE_SENT_TO_USER) {
        db().call("cancelChallengeByMessageCenterId", nullptr, m.id);
    } else if (t == MessageTypes::CHALLENGE_RESULT) {
        // Declining a result counts as having seen it, so it takes the same path as accepting,
        // including the win event.
        acceptMessage(m);
    }
}

void MessageLibrary::challengeWin(const persist::Challenge& c) {
    auto* user = model::UserManager::instance().user();
    // A friend or scene that is not found leaves its default in the record, and the event is sent
    // all the same.
    VersusChallenge v;
    if (user)
        if (auto f = user->getFriend(c.rid)) v.friendRecord = *f;
    v.challenge = c;
    if (c.scene && c.scene->item)
        if (const Scene* s = SceneLibrary::instance().getSceneById(c.scene->item->internalId)) v.scene = *s;
    VersusEvent e(VersusEvent::VERSUS_WIN, v);
    model::GameNeighbours::instance().questDispatch(e);
}

}  // namespace qlm::data
