// The use of one held item against the fake game server: an ink bottle and a scene power-up are
// judged by what each needs, taken at once, given back on a refusal, and an empty bottle (not an
// empty power-up) leaves the inventory.
#include <gtest/gtest.h>

#include <optional>

#include "qlm/QLMConstants.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/model/actions/ConsumeItemAction.h"
#include "support/ModelFixture.h"

namespace qlm::model::actions {
namespace {

using qlmtest::FakeRemoteEndpoint;

class ConsumeItemActionTest : public qlmtest::ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        startLink();
    }
    User& user() { return *UserManager::instance().user(); }
    // The count held, or nullopt when the entry has left the inventory.
    std::optional<int> held(const std::string& id) {
        auto* entry = user().getUserItemByName(id);
        return entry ? std::optional<int>(entry->quantity) : std::nullopt;
    }
};

TEST_F(ConsumeItemActionTest, EachItemIsJudgedTakenAndGivenBackByItsKind) {
    struct Row {
        const char* name;
        const char* item;
        int holding;
        int ink;
        const char* answer;  // nullptr: nothing may be sent
        std::optional<int> heldAfter;
        bool popup = false;
    } rows[] = {
        {"a power-up used", "multiplierHint", 1, 30, "NONE", 0},
        {"a power-up refused", "multiplierHint", 1, 30, "NO_SUCH_ITEM", 1},
        {"a power-up none of which is held", "multiplierHint", 0, 30, nullptr, 0},
        {"a bottle used", "Energy10", 1, 30, "NONE", std::nullopt},
        {"a bottle refused", "Energy10", 1, 30, "NO_SUCH_ITEM", 1},
        {"a bottle into a full inkwell", "Energy10", 1, QLMConstants::ENERGY_MAX, nullptr, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        login(fixturePlayer(150, 1000, 20, row.ink));
        user().addUserItem(row.item, row.holding);
        remote.clearScripts();
        remote.sent.clear();
        popups.clear();
        const data::Item* item = data::ItemLibrary::instance().getItemByName(row.item);
        ASSERT_NE(item, nullptr) << "fixture: the sample items lack " << row.item;
        if (row.answer) remote.answer("consumeItem", FakeRemoteEndpoint::envelope(row.answer));
        std::optional<bool> heard;
        auto use = std::make_unique<ConsumeItemAction>(*item);
        use->onAnswer([&](bool agreed) { heard = agreed; });
        EXPECT_EQ(UserManager::instance().run(std::move(use)), row.answer != nullptr);
        if (row.answer) {
            EXPECT_EQ(held(row.item).value_or(0), row.holding - 1) << "taken at once";
        }
        settle();
        EXPECT_EQ(remote.sentCount("consumeItem"), row.answer ? 1u : 0u);
        if (row.answer) {
            EXPECT_EQ(heard, std::optional<bool>(std::string(row.answer) == "NONE"));
        }
        EXPECT_EQ(held(row.item), row.heldAfter);
        EXPECT_EQ(!popups.empty(), row.popup);
    }
}

}  // namespace
}  // namespace qlm::model::actions
