/*
 * Drives the quest engine with small XML scripts and watches what it puts on the event bus.
 * ScriptEngine turns script elements into actions, CountingAction records the effects it is asked
 * for, and the fixture keeps action events and published states as text. Actions and engine meet
 * at the one QuestDispatcher instance: an executed action announces its completion there, and an
 * engine that has called enableListeners reacts by completing quests, enabling followers and
 * publishing a new state. Tests that expect such reactions therefore call enableListeners first.
 */
#include "com/tarnwick/quest/QuestEngine.h"

#include <gtest/gtest.h>

#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/quest/QuestEvents.h"
#include "com/tarnwick/quest/QuestSerializer.h"
#include "support/FreshState.h"

namespace {

using namespace tarnwick::quest;

// A task with a saved count; it completes when told to.
class CountingAction : public AbstractAction {
public:
    using AbstractAction::AbstractAction;
    std::string getProgress() const override { return progress; }
    // Only stores the text and leaves progress alone, so a test can see how often a restore called
    // it and with what.
    void setProgress(const std::string& text) override { restored.push_back(text); }
    void persistentEffect() override { ++persistent; }
    std::string progress;
    std::vector<std::string> restored;
    int persistent = 0;

protected:
    // Keeps the flag of each call: execute passes false and executeNoServerCall passes true.
    void transientEffect(bool noServerCall) override { transient.push_back(noServerCall); }

public:
    std::vector<bool> transient;
};

class TestResolver : public AbstractActionResolver {
public:
    TestResolver() : AbstractActionResolver(std::make_unique<QuestActionResolver>()) {
        init({entry<CountingAction>("CountingAction"), entry<QuestAction>("QuestAction")});
    }
};

// An engine that loads a flat script: <script><a id=".." type=".." triggers="x,y"/></script>.
class ScriptEngine : public QuestEngine {
public:
    ScriptEngine() : QuestEngine(std::make_unique<TestResolver>()) {}
    // Builds the actions in document order in a single pass. A quest picks up its children by id
    // from the actions already stored, so tasks must stand before their quest in the script; a
    // child id not stored yet is skipped without a message.
    void load(const char* text) {
        _doc.load_string(text);
        for (auto node : _doc.child("script").children()) {
            // The type has to be one the resolver chain knows, since the returned factory pointer
            // is dereferenced at once.
            auto action =
                (*actionResolver()->resolveActionReference(node.attribute("type").value()))(*this, node);
            std::string list = node.attribute("triggers").value();
            // Splits the list at its commas. For "x,y" the first comma is at 1, giving "x" and
            // start 2; no further comma is found, so "y" is the rest and the loop breaks. An empty
            // list adds no trigger, while "x," also adds an empty one, because start 2 still
            // equals the size.
            for (size_t start = 0; !list.empty() && start <= list.size();) {
                size_t comma = list.find(',', start);
                action->addTrigger(
                    list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            // Only quests are registered with addQuest, and only they read child elements, of
            // which the id counts and not the tag.
            if (auto* quest = dynamic_cast<QuestAction*>(action.get())) {
                addQuest(action);
                for (auto child : node.children())
                    if (auto task = getActionPtr(child.attribute("id").value())) quest->addChildAction(task);
            }
            putAction(action);
        }
    }
    template <class T = CountingAction>
    T& get(const std::string& id) {
        return dynamic_cast<T&>(*getAction(id));
    }
    using QuestEngine::forceActionComplete;

private:
    // pugixml nodes are handles into their document, so it is a member and the nodes given to the
    // actions stay valid after load returns.
    pugi::xml_document _doc;
};

class QuestEngineTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        auto& bus = QuestDispatcher::instance();
        for (auto type : {ActionEvent::ACTION_ENABLED, ActionEvent::ACTION_COMPLETE,
                          ActionEvent::ACTION_DISABLED, ActionEvent::ACTION_PROGRESS})
            subs.push_back(bus.addEventListener(type, [this](rt::Event& e) {
                auto& a = static_cast<ActionEvent&>(e);
                // Drops the first 12 characters of the type, so an entry reads like
                // "ACTION_ENABLED t".
                events.push_back(e.type().substr(12) + " " + a.action->id());
            }));
        subs.push_back(bus.addEventListener(QuestStateEvent::QUEST_STATE_CHANGE, [this](rt::Event& e) {
            // Turned into text at once, so each entry shows the state as it was when its event
            // arrived.
            states.push_back(QuestSerializer::toText(*static_cast<QuestStateEvent&>(e).state));
        }));
    }
    std::vector<std::string> events, states;
    // Declared after the vectors that the listeners write to, and so destroyed before them.
    std::vector<rt::Subscription> subs;
};

TEST_F(QuestEngineTest, ASecondBusIsRefused) {
    QuestDispatcher::instance();
    EXPECT_THROW(QuestDispatcher(), std::logic_error);
    try {
        QuestDispatcher again;
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "[QuestDispatcher] Can not instantiate singleton class QuestDispatcher.");
    }
}

TEST_F(QuestEngineTest, LifecycleRefusesRepeatsAndCompletedActions) {
    ScriptEngine engine;
    engine.load(R"(<script><a id="t" type="CountingAction"/></script>)");
    auto& t = engine.get("t");
    t.disable();  // never enabled: still announced
    t.enable();
    t.enable();
    EXPECT_EQ(events, (std::vector<std::string>{"ACTION_DISABLED t", "ACTION_ENABLED t"}));
    events.clear();
    t.execute();
    // Execution disables the action first and announces the completion after that.
    EXPECT_EQ(events, (std::vector<std::string>{"ACTION_DISABLED t", "ACTION_COMPLETE t"}));
    EXPECT_TRUE(t.completed());
    EXPECT_FALSE(t.enabled());
    events.clear();
    t.enable();
    t.execute();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(tracedLine("[AbstractAction : Warning] Action t already completed, ignoring enable"));
    EXPECT_TRUE(tracedLine("[AbstractAction : Warning] Action t already completed"));
    EXPECT_EQ(t.transient, std::vector<bool>{false});
    // The call for a completion the server already knows has no guard.
    t.executeNoServerCall();
    EXPECT_EQ(t.transient, (std::vector<bool>{false, true}));
    EXPECT_EQ(t.persistent, 2);
    // The list was cleared above, so this is a second pair: executeNoServerCall announces again
    // and runs both effects again, although the action was already completed.
    EXPECT_EQ(events, (std::vector<std::string>{"ACTION_DISABLED t", "ACTION_COMPLETE t"}));
}

TEST_F(QuestEngineTest, AnElementWithoutIdIsRefusedWithTheElementQuoted) {
    pugi::xml_document doc;
    doc.load_string(R"(<a type="x"/>)");
    ScriptEngine engine;
    try {
        CountingAction action(engine, doc.first_child());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "[AbstractAction] Invalid or missing id attribute in <a type=\"x\"/>");
    }
    doc.load_string(R"(<a id="v"><input/></a>)");
    // An input element without a value child is refused in the constructor.
    EXPECT_THROW(ValueAction(engine, doc.first_child()), std::runtime_error);
    doc.load_string(R"(<a id="v"><input><value>2.5</value></input></a>)");
    EXPECT_DOUBLE_EQ(ValueAction(engine, doc.first_child()).value(), 2.5);
}

TEST_F(QuestEngineTest, ResolverChainAsksTheNextForUnknownNames) {
    TestResolver resolver;
    EXPECT_NE(resolver.resolveActionReference("CountingAction"), nullptr);
    EXPECT_NE(resolver.resolveActionReference("AutomaticAction"), nullptr);
    EXPECT_EQ(resolver.resolveActionReference("countingaction"), nullptr);
    // The inner resolver alone does not know the name, so the hit above comes from TestResolver's
    // own entry.
    EXPECT_EQ(QuestActionResolver().resolveActionReference("CountingAction"), nullptr);
}

TEST_F(QuestEngineTest, QuestCompletesWhenTheCompletionFindsTheLastChildDone) {
    ScriptEngine engine;
    engine.load(R"(<script><a id="t1" type="CountingAction"/><a id="t2" type="CountingAction"/>
        <a id="q" type="QuestAction"><c id="t1"/><c id="t2"/></a>
        <a id="empty" type="QuestAction"/><a id="other" type="CountingAction"/></script>)");
    engine.enableListeners();
    engine.get<QuestAction>("q").enable();
    engine.get("t1").execute();
    EXPECT_FALSE(engine.get<QuestAction>("q").completed());
    engine.get("t2").execute();
    EXPECT_TRUE(engine.get<QuestAction>("q").completed());
    // Without children, any completion heard completes it.
    engine.get<QuestAction>("empty").enable();
    // This action is nobody's child; it runs only to put a completion on the bus while the quest
    // is enabled.
    engine.get("other").execute();
    EXPECT_TRUE(engine.get<QuestAction>("empty").completed());
}

TEST_F(QuestEngineTest, EnablingFollowsCompletedTriggersAndPublishes) {
    ScriptEngine engine;
    engine.load(R"(<script><a id="a" type="CountingAction"/><a id="b" type="CountingAction" triggers="a"/>
        <a id="c" type="CountingAction" triggers="none"/></script>)");
    engine.enableListeners();
    engine.enableActions();
    EXPECT_TRUE(engine.get("a").enabled());
    EXPECT_FALSE(engine.get("b").enabled());
    // An unknown trigger id is logged and counts as not completed, so c stays out of the enabled
    // list.
    EXPECT_TRUE(tracedLine("ERROR in QuestEngine.triggersCompleted():  Quest does not exist for id: none"));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0],
              "<SavedState><Completed/><Enabled><Action id=\"a\"/></Enabled><Progress/></SavedState>");
    engine.get("a").execute();
    EXPECT_TRUE(engine.get("b").enabled());
    EXPECT_EQ(states.back(),
              "<SavedState><Completed><Action id=\"a\"/></Completed><Enabled><Action id=\"b\"/></Enabled>"
              "<Progress/></SavedState>");
    // A completion outside the enabled list only appends.
    engine.forceActionComplete(engine.get("c"));
    // Now a and c are completed; c was not enabled before, so b remains the only enabled entry.
    EXPECT_EQ(engine.completedQuests().size(), 2u);
    EXPECT_EQ(engine.enabledActions().size(), 1u);
}

TEST_F(QuestEngineTest, EveryProgressPublishesOnce) {
    ScriptEngine engine;
    engine.load(R"(<script><a id="a" type="CountingAction"/></script>)");
    engine.enableListeners();
    engine.enableActions();
    engine.get("a").progress = "2";
    // Nothing in CountingAction sends a progress event, so the test sends one. The engine then
    // takes the "2" from getProgress into the state. enableActions published the first state,
    // which makes two.
    ActionEvent progress(ActionEvent::ACTION_PROGRESS, &engine, &engine.get("a"));
    QuestDispatcher::instance().dispatchEvent(progress);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_NE(states[1].find("<Progress><Action id=\"a\" progress=\"2\"/></Progress>"), std::string::npos);
}

struct RestoreCase {
    const char* name;
    const char* state;
    std::vector<std::string> completed, enabled;
    std::vector<std::string> progressOfB;
};

class QuestEngineRestoreTest : public QuestEngineTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(QuestEngineRestoreTest, RestoresTheListsWithoutEffectsOrEvents) {
    const auto& c = GetParam();
    ScriptEngine engine;
    engine.load(R"(<script><a id="a" type="CountingAction"/><a id="b" type="CountingAction"/></script>)");
    auto doc = QuestSerializer::parse(c.state);
    ASSERT_TRUE(doc);
    engine.loadSavedState(*doc);
    std::vector<std::string> completed, enabled;
    for (auto& a : engine.completedQuests()) completed.push_back(a->id());
    for (auto& a : engine.enabledActions()) enabled.push_back(a->id());
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(engine.get("b").restored, c.progressOfB);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(states.empty());
    // Restoring a completed action runs its persistent effect exactly once.
    for (auto& id : c.completed) EXPECT_EQ(engine.get(id).persistent, 1);
    // Even where b is restored into the enabled list, its own enabled flag stays false:
    // loadSavedState fills the list but does not switch the action on.
    EXPECT_FALSE(engine.get("b").enabled());
}

// BothLists gives b two progress entries and only the first, 1, is applied. An id in both lists
// counts as completed, and progress is handed on only to an action in the enabled list. Ids the
// script lacks are skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestEngineRestoreTest,
    ::testing::Values(
        RestoreCase{"Empty", "", {}, {}, {}}, RestoreCase{"RootWithoutChildren", "<SavedState/>", {}, {}, {}},
        RestoreCase{
            "BothLists",
            "<SavedState><Completed><Action id='a'/></Completed><Enabled><Action id='b'/></Enabled>"
            "<Progress><Action id='b' progress='1'/><Action id='b' progress='2'/></Progress></SavedState>",
            {"a"},
            {"b"},
            {"1"}},
        RestoreCase{"InBothListsIsCompleted",
                    "<SavedState><Completed><Action id='b'/></Completed><Enabled><Action id='b'/></Enabled>"
                    "<Progress><Action id='b' progress='1'/></Progress></SavedState>",
                    {"b"},
                    {},
                    {}},
        RestoreCase{
            "ProgressOfANotEnabledIdAndUnknownIds",
            "<SavedState><Completed><Action id='gone'/></Completed><Enabled><Action id='zz'/></Enabled>"
            "<Progress><Action id='b' progress='1'/></Progress></SavedState>",
            {},
            {},
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestEngineTest, StoredTextIsReadBoundedAndWithoutDocumentTypes) {
    std::string reason;
    EXPECT_FALSE(
        QuestSerializer::parse("<!DOCTYPE x [<!ENTITY e 'boom'>]><SavedState>&e;</SavedState>", &reason));
    EXPECT_EQ(reason, "the state text declares a document type");
    EXPECT_FALSE(QuestSerializer::parse("<SavedState><Completed>", &reason));
    EXPECT_FALSE(QuestSerializer::parse("<Other/>", &reason));
    // The padding alone is one byte over the limit, so the length decides here and not the markup.
    EXPECT_FALSE(
        QuestSerializer::parse(std::string(QuestSerializer::MAX_STATE_BYTES + 1, ' ') + "<SavedState/>"));
    EXPECT_TRUE(QuestSerializer::parse("  "));
    auto doc =
        QuestSerializer::parse("<SavedState>\n <Completed/>\n <Enabled/>\n <Progress/>\n</SavedState>");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->child("SavedState").child("Progress"));
}

TEST_F(QuestEngineTest, DisposeStopsEveryActionAndTheEngine) {
    ScriptEngine engine;
    engine.load(R"(<script><a id="a" type="CountingAction"/></script>)");
    engine.enableListeners();
    engine.enableActions();
    // The shared pointer keeps the action alive after the engine has dropped it, so it can still
    // be executed below.
    auto kept = engine.getActionPtr("a");
    engine.dispose();
    EXPECT_FALSE(kept->enabled());
    EXPECT_EQ(engine.getAction("a"), nullptr);
    // Removes what was published before the disposal; an entry after this would mean the engine
    // still listens.
    states.clear();
    kept->execute();
    EXPECT_TRUE(states.empty());
}

}  // namespace
