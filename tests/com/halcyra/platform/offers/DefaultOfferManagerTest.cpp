/*
 * Runs the offer manager against handlers whose answers are scripted, with no network, page or
 * timers. The tests register handlers by name, start a fetch pass with getPromos() or through
 * OfferHandlerClasses::createOfferHandlers(), and read back the events that the manager
 * dispatches. A handler speaks to the manager by dispatching PROMO_LOADED or PROMO_LOAD_FAILED on
 * itself, while callForPromo()'s return value says whether the manager should wait for it. The
 * table tests build a new manager for each row, so handlers and pending answers of one row can't
 * reach the next.
 */
#include "com/halcyra/platform/offers/DefaultOfferManager.h"

#include <gtest/gtest.h>

#include "com/halcyra/platform/Events/OfferEvent.h"
#include "com/halcyra/platform/offers/OfferHandlerClasses.h"
#include "support/FreshState.h"

namespace {

using namespace halcyra::platform;

// A handler whose answers the test scripts: what callForPromo returns, and whether it answers from
// inside callForPromo (loaded or failed) or later when told.
class FakeOfferHandler : public IOfferHandler {
public:
    // Later behaves like None inside callForPromo(): nothing is dispatched there. It marks the
    // handlers for which the test body calls answerLater() once getPromos() has returned.
    enum class Answer { None, LoadedInside, FailedInside, Later };
    FakeOfferHandler(std::string name, double weight, bool ready, bool willAnswer = false,
                     Answer answer = Answer::None)
        : _name(std::move(name)), _weight(weight), _ready(ready), _willAnswer(willAnswer), _answer(answer) {}

    void initialize() override {}
    // The event goes out before the return, so a listening manager hears the answer before it
    // knows whether this handler is to be waited for. The return value is set apart from the
    // answer, which lets a row pair false with LoadedInside.
    bool callForPromo() override {
        ++asked;
        if (_answer == Answer::LoadedInside) dispatchEventWith(OfferEvent::PROMO_LOADED);
        if (_answer == Answer::FailedInside) dispatchEventWith(OfferEvent::PROMO_LOAD_FAILED);
        return _willAnswer;
    }
    void answerLater(bool loaded) {
        dispatchEventWith(loaded ? OfferEvent::PROMO_LOADED : OfferEvent::PROMO_LOAD_FAILED);
    }
    bool isPromoReady() const override { return _ready; }
    double weight() const override { return _weight; }
    void setWeight(double w) override { _weight = w; }
    std::string name() const override { return _name; }
    // A launch without metadata stores "-", so it can be told from no launch at all, which leaves
    // the string empty.
    void launchPromo(const std::optional<std::string>& metadata) override {
        launched = metadata.value_or("-");
    }
    void badPromo(const std::string&) override {}
    std::string offerHandlerName() override { return "Fake"; }
    bool isShowing() const override { return false; }

    int asked = 0;
    std::string launched;

private:
    std::string _name;
    double _weight;
    bool _ready;
    bool _willAnswer;
    Answer _answer;
};

// Gives a test one manager with both end-of-pass announcements recorded. The table tests build
// their own manager m instead and leave this one alone.
class DefaultOfferManagerTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        for (auto type : {OfferEvent::PROMOS_AVAILABLE, OfferEvent::NO_PROMOS_AVAILABLE})
            subs += manager.addEventListener(type, [this](rt::Event& e) { announced.push_back(e.type()); });
    }
    // Registers the handler under its own name, which is the key the manager looks it up by, and
    // hands it back so that the test can go on scripting it.
    std::shared_ptr<FakeOfferHandler> add(std::shared_ptr<FakeOfferHandler> h) {
        manager.addOfferHandler(h, h->name());
        return h;
    }
    DefaultOfferManager manager;
    std::vector<std::string> announced;
    rt::SubscriptionBag subs;
};

TEST_F(DefaultOfferManagerTest, TheBestIsTheReadyHandlerOfGreatestWeightAndTheFirstOnATie) {
    struct Row {
        const char* name;
        std::vector<std::tuple<const char*, double, bool>> handlers;  // name, weight, ready
        const char* best;                                             // "" for none
    };
    // In the second row b weighs 5 against 2 but isn't ready, so a wins: readiness is asked before
    // weight. In the third both weigh 3 and both are ready, and a wins by having been registered
    // first.
    std::vector<Row> rows = {
        {"greatest weight", {{"a", 2, true}, {"b", 5, true}}, "b"},
        {"only the lighter one ready", {{"a", 2, true}, {"b", 5, false}}, "a"},
        {"a tie goes to the first registered", {{"a", 3, true}, {"b", 3, true}}, "a"},
        {"none ready", {{"a", 3, false}}, ""},
        {"empty registry", {}, ""},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        DefaultOfferManager m;
        std::vector<std::shared_ptr<FakeOfferHandler>> hs;
        for (auto& [n, w, r] : row.handlers) {
            hs.push_back(std::make_shared<FakeOfferHandler>(n, w, r));
            m.addOfferHandler(hs.back(), n);
        }
        // Null when no handler is ready, which the next line turns into the empty name that the
        // row expects.
        auto best = m.getCurrentBest();
        EXPECT_EQ(best ? best->name() : "", row.best);
        EXPECT_EQ(m.isOfferAvailable(), std::string(row.best) != "");
        // Launching returns the handler that was chosen. In the rows without a ready handler both
        // pointers are null and still compare equal, so the same check covers "nothing launched".
        auto launched = m.showBestCurrentPromo(std::string("ENERGY"));
        EXPECT_EQ(launched, best);
        // The metadata must have reached the best handler, and the others must show no launch at
        // all.
        for (auto& h : hs) EXPECT_EQ(h->launched, h == best ? "ENERGY" : "") << h->name();
    }
}

TEST_F(DefaultOfferManagerTest, AFetchPassEndsWithOneAnnouncement) {
    using A = FakeOfferHandler::Answer;
    struct Row {
        const char* name;
        std::vector<std::tuple<bool, A>> handlers;  // callForPromo's answer, how it answers
        std::vector<bool> later;                    // answers given afterwards, in handler order (loaded)
        const char* announcement;
    };
    // One load is enough for promosAvailable: in "one inside, one later" h0 loads at once and h1
    // then fails, yet the pass ends as available. In the fourth row PROMO_LOADED is dispatched
    // too, but the handler returned false, so the pass ends with noPromosAvailable.
    std::vector<Row> rows = {
        {"no handler waits", {{false, A::None}}, {}, "PLATFORM.noPromosAvailable"},
        {"loaded from inside callForPromo", {{true, A::LoadedInside}}, {}, "PLATFORM.promosAvailable"},
        {"failed from inside callForPromo", {{true, A::FailedInside}}, {}, "PLATFORM.noPromosAvailable"},
        {"an inside answer of a handler that returned false is not counted",
         {{false, A::LoadedInside}},
         {},
         "PLATFORM.noPromosAvailable"},
        {"one inside, one later",
         {{true, A::LoadedInside}, {true, A::Later}},
         {false},
         "PLATFORM.promosAvailable"},
        {"both later, none loaded",
         {{true, A::Later}, {true, A::Later}},
         {false, false},
         "PLATFORM.noPromosAvailable"},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        DefaultOfferManager m;
        std::vector<std::string> got;
        rt::SubscriptionBag bag;
        for (auto type : {OfferEvent::PROMOS_AVAILABLE, OfferEvent::NO_PROMOS_AVAILABLE})
            bag += m.addEventListener(type, [&](rt::Event& e) { got.push_back(e.type()); });
        std::vector<std::shared_ptr<FakeOfferHandler>> hs;
        for (size_t i = 0; i < row.handlers.size(); ++i) {
            auto [will, answer] = row.handlers[i];
            // The handlers all report not ready, so a promosAvailable has to come from the load
            // events that were counted and not from isPromoReady().
            hs.push_back(std::make_shared<FakeOfferHandler>("h" + std::to_string(i), 1, false, will, answer));
            m.addOfferHandler(hs.back(), hs.back()->name());
        }
        m.getPromos();
        // Steps through row.later separately from i, because just the handlers marked Later use up
        // an entry. In "one inside, one later" h0 is passed over and h1 takes later[0], which is
        // false.
        size_t at = 0;
        for (size_t i = 0; i < hs.size(); ++i)
            if (std::get<1>(row.handlers[i]) == A::Later && at < row.later.size())
                hs[i]->answerLater(row.later[at++]);
        // Fatal on a mismatch, since got[0] below must not be read from an empty vector. Exactly
        // one entry also rules out an announcement per handler.
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], row.announcement);
        for (auto& h : hs) h->answerLater(true);  // after the pass: not counted again
        EXPECT_EQ(got.size(), 1u);
    }
}

// Covers two rules of the registry together: a result event is dispatched again by the manager
// with its data intact, and registering a name a second time drops the earlier handler along with
// the manager's interest in its events.
TEST_F(DefaultOfferManagerTest, ResultsArePassedOnAndASameNameHandlerReplacesTheEarlier) {
    auto first = add(std::make_shared<FakeOfferHandler>("partner", 1, true));
    auto second = add(std::make_shared<FakeOfferHandler>("partner", 7, true));
    ASSERT_EQ(manager.getAllHandlers().size(), 1u);
    EXPECT_EQ(manager.getOfferHandler("partner"), second);

    std::vector<std::string> results;
    subs += manager.addEventListener(OfferEvent::PROMO_RESULT, [&](rt::Event& e) {
        auto& ev = static_cast<OfferEvent&>(e);
        // Joins result, metadata and handler name into one string, such as "OK ENERGY partner", so
        // a single comparison shows that the three survived being passed on.
        results.push_back(ev.obj().get("data").get("result").toString() + " " + ev.metadata().value_or("") +
                          " " + (ev.offerHandler() ? ev.offerHandler()->name() : "none"));
    });
    OfferEvent result(OfferEvent::PROMO_RESULT,
                      rt::Value::object({{"data", rt::Value::object({{"result", "OK"}})}}),
                      std::string("ENERGY"), second->weak_from_this());
    second->dispatchEvent(result);
    // The replaced handler is still held by the local variable first, so it can dispatch. Its
    // silence therefore shows that the manager stopped listening, not that the handler is gone.
    OfferEvent stale(OfferEvent::PROMO_RESULT, rt::Value::object(), std::string("ENERGY"), first);
    first->dispatchEvent(stale);
    EXPECT_EQ(results, (std::vector<std::string>{"OK ENERGY partner"}))
        << "only the registered handler is heard";
}

TEST_F(DefaultOfferManagerTest, ProvidersBecomeHandlersByTheirClassNames) {
    // Makes the class name known to createOfferHandlers(). The handler it builds asks to be waited
    // for and loads from inside callForPromo(), so the pass started during creation is finished
    // when the call returns.
    OfferHandlerClasses::add("FakeOfferHandler", [](const OfferProvider& p) {
        return std::make_shared<FakeOfferHandler>(p.name, p.weight, true, true,
                                                  FakeOfferHandler::Answer::LoadedInside);
    });
    // Turns a typed provider into the generic value form in which the platform's answer carries
    // its list.
    auto provider = [](const char* name, const char* cls, double weight) {
        OfferProvider p;
        p.name = name;
        p.offerHandlerName = cls;
        p.weight = weight;
        return rt::toValue(p);
    };
    registerPlatformAliases();
    struct Row {
        const char* name;
        rt::Value answer;
        std::vector<std::string> keys;
        std::vector<std::string> announced;
    };
    // In the last row "a" names a class that nothing was registered for, so it is left out while
    // "b" is still created and loads. An error in the answer gives no handler at all, not even the
    // default one that a missing or empty list leads to.
    std::vector<Row> rows = {
        {"an absent list gives the default handler",
         rt::Value::object({{"errors", rt::Value::array()}}),
         {"default"},
         {}},
        {"an empty list too", rt::Value::object({{"data", rt::Value::array()}}), {"default"}, {}},
        {"errors create nothing",
         rt::Value::object({{"errors", rt::Value::array({rt::Value::object({{"error", "X"}})})}}),
         {},
         {}},
        {"an unknown class is skipped",
         rt::Value::object({{"data", rt::Value::array({provider("a", "NoSuchHandler", 1),
                                                       provider("b", "FakeOfferHandler", 2)})}}),
         {"b"},
         {"PLATFORM.promosAvailable"}},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        DefaultOfferManager m;
        std::vector<std::string> got;
        rt::SubscriptionBag bag;
        for (auto type : {OfferEvent::PROMOS_AVAILABLE, OfferEvent::NO_PROMOS_AVAILABLE})
            bag += m.addEventListener(type, [&](rt::Event& e) { got.push_back(e.type()); });
        OfferHandlerClasses::createOfferHandlers(m, row.answer);
        // A row expects one key at most, so the order in which the registry is walked doesn't
        // matter to the comparison.
        std::vector<std::string> keys;
        for (auto& [k, h] : m.getAllHandlers()) keys.push_back(k);
        EXPECT_EQ(keys, row.keys);
        EXPECT_EQ(got, row.announced);
    }
    // Left behind by the provider with the unknown class. The adjacent literals join into one line
    // of text, so the breaks between them are not part of the message.
    EXPECT_TRUE(
        tracedLine("PlatformImpl:createOfferHandlers() -DEBUG- Error when getting class definition or "
                   "creating new offer handler "
                   "class. Skipping..."));
}

}  // namespace
