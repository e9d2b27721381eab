// The quest bus: the one channel between the game and its quests. The town, the scene play and
// the player model raise their events here; enabled actions listen and report back here.
// Dispatch is synchronous, in subscription order.
#pragma once

#include "com/tarnwick/core/Singleton.h"
#include "runtime/events/EventDispatcher.h"

namespace tarnwick::quest {

class QuestDispatcher : public core::Singleton<QuestDispatcher>, public rt::EventDispatcher {
public:
    QuestDispatcher() : Singleton("[QuestDispatcher] Can not instantiate singleton class QuestDispatcher.") {}
    static QuestDispatcher& instance() { return Singleton::instance(); }
};

}  // namespace tarnwick::quest
