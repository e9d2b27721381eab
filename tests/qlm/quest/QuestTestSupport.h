// The game's quest engine over a fake world, with the sample strings loaded and a record of the
// published states and the bus's progress and completion events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/quest/QuestEvents.h"
#include "com/tarnwick/quest/QuestSerializer.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/quest/FakeQuestWorld.h"
#include "qlm/quest/QLMActionResolver.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "support/FreshState.h"

namespace qlmtest {

// SetUp subscribes to the shared quest bus before any engine exists, so whatever an engine
// publishes there while it restores its state is recorded too. A test then builds an engine,
// raises events and reads the two records.
class QuestFixture : public FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        pugi::xml_document strings;
        strings.load_string(FakeQuestWorld::contentText("xml/en-us/strings.xml").c_str());
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
        auto& bus = tarnwick::quest::QuestDispatcher::instance();
        using tarnwick::quest::ActionEvent;
        for (auto type : {ActionEvent::ACTION_COMPLETE, ActionEvent::ACTION_PROGRESS})
            subs.push_back(bus.addEventListener(type, [this](rt::Event& e) {
                // Dropping the first twelve characters of the type leaves a short entry such as
                // "ACTION_PROGRESS t", which tests compare as a whole.
                events.push_back(e.type().substr(12) + " " + static_cast<ActionEvent&>(e).action->id());
            }));
        subs.push_back(
            bus.addEventListener(tarnwick::quest::QuestStateEvent::QUEST_STATE_CHANGE, [this](rt::Event& e) {
                // The state is turned into text at once, so later changes to it cannot alter what
                // was recorded.
                states.push_back(tarnwick::quest::QuestSerializer::toText(
                    *static_cast<tarnwick::quest::QuestStateEvent&>(e).state));
            }));
    }
    void TearDown() override {
        // The engine goes first, while the bus and the world it was given still exist.
        engine.reset();
        subs.clear();
        FreshState::TearDown();
    }
    qlm::quest::QLMQuestEngine& makeEngine() {
        // A second call builds the new engine before the old one is destroyed, and references
        // handed out earlier then dangle.
        engine = std::make_unique<qlm::quest::QLMQuestEngine>(
            std::make_unique<qlm::quest::QLMActionResolver>(), world);
        return *engine;
    }
    // The engine with the sample scripts, restored from the state text, listening.
    qlm::quest::QLMQuestEngine& sampleEngine(const std::string& state = "") {
        world.loadSampleScripts();
        auto& e = makeEngine();
        // The script defines the actions that the saved state refers to by id, so it loads first.
        e.loadScript();
        e.loadSavedStateText(state);
        e.enableListeners();
        return e;
    }

public:
    void raise(rt::Event& event) { tarnwick::quest::QuestDispatcher::instance().dispatchEvent(event); }
    void raise(std::string_view type) {
        tarnwick::quest::QuestDispatcher::instance().dispatchEventWith(type);
    }

protected:
    std::vector<std::string> ids(const std::vector<std::shared_ptr<tarnwick::quest::AbstractAction>>& list) {
        std::vector<std::string> out;
        for (const auto& a : list) out.push_back(a->id());
        return out;
    }

    FakeQuestWorld world;
    std::unique_ptr<qlm::quest::QLMQuestEngine> engine;
    std::vector<std::string> events, states;
    std::vector<rt::Subscription> subs;
};

}  // namespace qlmtest
