#include "runtime/events/LifeToken.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
namespace {

// An owner as the game's objects hold one: a token member, and work it hands out for later.
struct Owner {
    std::vector<std::string>* log;
    LifeToken life;
    std::function<void(const std::string&)> later() {
        return life.guard([this](const std::string& s) { log->push_back(s); });
    }
};

// How the token can end before the deferred call comes in; none of them may let it through.
TEST(LifeToken, AGuardedCallRunsOnlyWhileItsOwnerLives) {
    enum class Ending { None, End, Renew, Destroy };
    struct Case {
        const char* name;
        Ending ending;
        bool runs;
    };
    const Case cases[] = {
        {"alive", Ending::None, true},
        {"ended", Ending::End, false},
        {"renewed", Ending::Renew, false},
        {"destroyed", Ending::Destroy, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        auto owner = std::make_unique<Owner>(Owner{&log, {}});
        auto call = owner->later();
        auto alive = owner->life.weak();
        auto self = owner->life.weak(owner.get());
        Owner* const raw = owner.get();
        switch (c.ending) {
            case Ending::None:
                break;
            case Ending::End:
                owner->life.end();
                break;
            case Ending::Renew:
                owner->life.renew();
                break;
            case Ending::Destroy:
                owner.reset();
                break;
        }
        call("x");
        EXPECT_EQ(log.size(), c.runs ? 1u : 0u);
        EXPECT_EQ(static_cast<bool>(alive), c.runs);
        EXPECT_EQ(alive.alive(), c.runs);
        EXPECT_EQ(self.get(), c.runs ? raw : nullptr);
        EXPECT_EQ(static_cast<bool>(self), c.runs);
    }
}

TEST(LifeToken, EndIsIdempotentAndRenewHandsOutLiveHandlesAgain) {
    LifeToken t;
    auto before = t.weak();
    t.end();
    t.end();
    EXPECT_FALSE(t.alive());
    EXPECT_FALSE(before);
    // A handle taken after the end is dead too.
    EXPECT_FALSE(t.weak());
    t.renew();
    EXPECT_TRUE(t.alive());
    EXPECT_TRUE(t.weak());
    EXPECT_FALSE(before);
    // A default handle follows nothing.
    EXPECT_FALSE(LifeToken::Weak{});
    EXPECT_EQ(LifeToken::Ptr<int>{}.get(), nullptr);
}

// A callback that ends its own token (a handler that disposes its screen) finishes its call safely,
// and the next call of the same callback does nothing.
TEST(LifeToken, ACallbackThatEndsItsOwnTokenMidCallIsSafe) {
    std::vector<std::string> log;
    LifeToken t;
    std::string captured = "payload";
    auto call = t.guard([&, captured] {
        t.end();
        log.push_back(captured);
    });
    call();
    call();
    EXPECT_EQ(log, (std::vector<std::string>{"payload"}));
}

// A copy of an owner gets a token of its own: ending or destroying either leaves the other's work.
TEST(LifeToken, ACopiedOrMovedOwnerHasATokenOfItsOwn) {
    std::vector<std::string> log;
    Owner original{&log, {}};
    auto fromOriginal = original.later();
    std::optional<Owner> copy(original);
    auto fromCopy = copy->later();
    Owner moved{std::move(*copy)};
    EXPECT_TRUE(moved.life.alive());

    original.life.end();
    fromOriginal("original");
    fromCopy("copy");
    EXPECT_EQ(log, (std::vector<std::string>{"copy"}));

    // The copy's work follows the copy, not what was moved out of it.
    copy.reset();
    fromCopy("copy again");
    EXPECT_EQ(log, (std::vector<std::string>{"copy"}));

    // Assigning over an owner keeps its token: its pending work still follows it.
    Owner target{&log, {}};
    auto fromTarget = target.later();
    target = moved;
    fromTarget("target");
    EXPECT_EQ(log, (std::vector<std::string>{"copy", "target"}));
}

}  // namespace
}  // namespace rt
