// Feeds untrusted quest files to the game's quest engine over a stand-in world with the sample
// chapter scripts. The first byte picks the file: the saved quest state the server stores and
// sends back, or a chapter script in place of the first chapter's. An unreadable state starts the
// quests afresh (never a throw); a state that restores saves again to a text that restores to the
// same state. A script may fail to load (std::runtime_error, std::invalid_argument), nothing else.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/quest/QuestSerializer.h"
#include "qlm/quest/FakeQuestWorld.h"
#include "qlm/quest/QLMActionResolver.h"
#include "qlm/quest/QLMQuestEngine.h"

namespace {

using tarnwick::quest::QuestSerializer;

struct Quests {
    qlmtest::FakeQuestWorld world;
    std::unique_ptr<qlm::quest::QLMQuestEngine> engine;
    Quests() {
        tarnwick::core::SingletonRegistry::resetAll();
        world.loadSampleScripts();
        engine = std::make_unique<qlm::quest::QLMQuestEngine>(
            std::make_unique<qlm::quest::QLMActionResolver>(), world);
    }
    ~Quests() {
        engine->dispose();
        engine.reset();
        tarnwick::core::SingletonRegistry::resetAll();
    }
    std::string saved() const {
        return QuestSerializer::toText(
            *QuestSerializer::seralize(engine->enabledActions(), engine->completedQuests()));
    }
};

std::string restoredAndSaved(const std::string& state) {
    Quests q;
    q.engine->loadScript();
    q.engine->loadSavedStateText(state);
    return q.saved();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        std::string once = restoredAndSaved(text);
        if (restoredAndSaved(once) != once) std::abort();
        return 0;
    }
    Quests q;
    q.world.setXml("CHAPTER_01", text);
    try {
        q.engine->loadScript();
    } catch (const std::runtime_error&) {
        return 0;
    } catch (const std::invalid_argument&) {
        return 0;
    }
    q.engine->loadSavedStateText("");
    q.engine->enableActions();
    (void)q.saved();
    for (const auto& action : q.engine->allActions()) (void)q.engine->getAction(action->id());
    return 0;
}
