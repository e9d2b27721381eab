// Reward names for the quest screens' tests: no item has a name of its own, and a town object is
// named "Object <id>", so a test can tell which object a text names.
#pragma once

#include <optional>
#include <string>

#include "qlm/popups/QuestRewardText.h"

namespace qlmtest {

class ObjectRewardNames : public qlm::popups::IRewardNames {
public:
    std::optional<std::string> itemName(const std::string&) const override { return std::nullopt; }
    std::string townObjectName(const std::string& id) const override { return "Object " + id; }
};

}  // namespace qlmtest
