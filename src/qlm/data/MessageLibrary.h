// The message-centre store: the player's inbox from the game server, as messages from the player's
// friends kept in time order, listed by kind, and answered on the server. A won challenge goes to
// the quest bus. The store lives for the whole process; the root empties it before a fresh import.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/tarnwick/core/Singleton.h"
#include "qlm/data/Message.h"
#include "qlm/persist/Challenge.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/events/LifeToken.h"

namespace qlm::data {

struct MessageLibraryEvent {
    static constexpr std::string_view MESSAGES_RETRIEVED = "MessageLibraryEvent:MESSAGES_RETRIEVED";
    // An accepted message the server refused is back in the list.
    static constexpr std::string_view MESSAGE_RESTORED = "MessageLibraryEvent:MESSAGE_RESTORED";
    static constexpr std::string_view MESSAGE_CENTER_LAUNCH = "MessageCenterEvent:MESSAGE_CENTER_LAUNCH";
    static constexpr std::string_view MESSAGE_JUMP_TO_RAID = "MessageCenterEvent:MESSAGE_JUMP_TO_RAID";
    static constexpr std::string_view MESSAGE_JUMP_TO_CHALLENGE =
        "MessageCenterEvent:MESSAGE_JUMP_TO_CHALLENGE";
    static constexpr std::string_view MESSAGE_CENTER_CLOSE = "MessageCenterEvent:MESSAGE_CENTER_CLOSE";
};

class MessageLibrary : public tarnwick::core::Singleton<MessageLibrary>, public rt::EventDispatcher {
public:
    MessageLibrary();
    static MessageLibrary& instance() { return Singleton::instance(); }

    const std::vector<Message>& messages() const { return _messages; }
    std::optional<rt::Date> lastUpdate;
    std::vector<std::string> sentStandardChallenges;

    void checkForMessages();
    void importMessages(const rt::Value& list);
    // Throws std::invalid_argument for a type outside the gift, help and challenge kinds.
    std::vector<Message> getMessageByType(std::string_view type) const;
    void removeMessage(const Message& message);
    void removeMessageByMessageId(int id);
    void removeAllMessages() { _messages.clear(); }
    // Appends a message made in the client (the debug cheats' fake ones); nothing goes to the server.
    void addMessage(Message message) { _messages.push_back(std::move(message)); }
    // Sends the acceptance; the caller takes the message out of the list. The library keeps a copy
    // until the server agrees: a refusal puts it back in its place (MESSAGE_RESTORED).
    void acceptMessage(const Message& message);
    void declineMessage(const Message& message);

private:
    void challengeWin(const persist::Challenge& challenge);
    std::function<void(bool agreed)> restoreUnlessAgreed(const Message& message);
    void restore(const Message& message);

    std::vector<Message> _messages;
    rt::LifeToken _life;
};

}  // namespace qlm::data
