// The login's share of quest work: reading every sample chapter script, restoring a late-game
// saved state and one enabling pass.
#include <benchmark/benchmark.h>

#include "../tests/qlm/quest/FakeQuestWorld.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/quest/QuestSerializer.h"
#include "qlm/quest/QLMActionResolver.h"
#include "qlm/quest/QLMQuestEngine.h"

namespace {

using namespace qlm::quest;

// Every quest, task and intro of chapters 1 to 9 completed; chapter 10 enabled with progress.
std::string lateGameState(qlmtest::FakeQuestWorld& world) {
    // This engine serves only to list the actions of the scripts; the timed ones are made in the
    // benchmark.
    QLMQuestEngine engine(std::make_unique<QLMActionResolver>(), world);
    engine.loadScript();
    std::string completed, enabled, progress;
    for (const auto& action : engine.allActions()) {
        // Other kinds of action are passed over here, as tasks and intros are written along with
        // the quest they belong to.
        auto* quest = dynamic_cast<QLMQuestAction*>(action.get());
        if (!quest) continue;
        bool done = quest->chapter() < 10;
        std::string& list = done ? completed : enabled;
        list += "<Action id=\"" + quest->id() + "\"/>";
        // Only a quest that has an intro gets an entry for it, in the same list as the quest.
        if (engine.getQuestIntroByID(quest->id())) list += "<Action id=\"" + quest->getDialogId() + "\"/>";
        for (auto* task : quest->tasks()) {
            list += "<Action id=\"" + task->id() + "\"/>";
            if (!done) progress += "<Action id=\"" + task->id() + "\" progress=\"1\"/>";
        }
    }
    return "<SavedState><Completed>" + completed + "</Completed><Enabled>" + enabled +
           "</Enabled><Progress>" + progress + "</Progress></SavedState>";
}

void BM_QuestLogin(benchmark::State& state) {
    // The sink throws the trace text away, so writing it out does not enter the time.
    tarnwick::debug::TraceLog::setSink([](const std::string&) {});
    qlmtest::FakeQuestWorld world;
    world.loadSampleScripts();
    std::string saved = lateGameState(world);
    // Adds c1wrap to c9wrap, the same nine chapters that the saved state holds as completed.
    for (int i = 1; i <= 9; ++i) world.serverCompleted.push_back("c" + std::to_string(i) + "wrap");
    for (auto _ : state) {
        QLMQuestEngine engine(std::make_unique<QLMActionResolver>(), world);
        // The saved text names actions by id, so the script that defines them is loaded before the
        // state is restored, and enabling comes after both.
        engine.loadScript();
        engine.loadSavedStateText(saved);
        engine.enableListeners();
        engine.enableActions();
        benchmark::DoNotOptimize(engine.enabledActions().size());
        engine.dispose();
        // The world outlives each engine, so its pending entries are emptied here, or they would
        // pile up from pass to pass.
        world.pending.clear();
    }
    state.counters["stateBytes"] = static_cast<double>(saved.size());
    tarnwick::core::SingletonRegistry::resetAll();
}
BENCHMARK(BM_QuestLogin)->Unit(benchmark::kMillisecond);

}  // namespace
