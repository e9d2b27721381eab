/*
 * Turns a quest's optional reward type and value into a line of text and a set of icon
 * visibilities. The text and the icons branch on the same type strings, so a new reward kind has
 * to be considered in both. The icon side also asks the names interface whether an item is known.
 * No state is kept between calls.
 */
#include "qlm/popups/QuestRewardText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/quest/QLMQuestAction.h"

namespace qlm::popups {

namespace {
void show(const rt::DisplayObject& frame, const char* name, bool visible) {
    // A frame without the named child is skipped, so a frame may carry just some of the icons.
    if (auto child = tarnwick::core::AnimMovieWrapper::findChild(frame, name)) child->setVisible(visible);
}

bool containsEnergy(std::string value) {
    // The value is a copy, so lowering its case for the search leaves the caller's id alone.
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return value.find("energy") != std::string::npos;
}
}  // namespace

std::string QuestRewardText::makeRewardString(const quest::QLMQuestAction& quest, const IRewardNames& names) {
    // A missing type becomes an empty string, matches no branch and comes back as an empty line.
    std::string type = quest.rewardType().value_or("");
    std::string value = quest.rewardValue().value_or("");
    if (type == "xp") return value + " xp";
    if (type == "money") return value + " " + tarnwick::utils::Localization::instance().getString("GOLD");
    if (type == "iso") return names.townObjectName(value);
    if (type == "item") {
        // An id the item catalogue does not know is named as a town object instead.
        std::string text = names.itemName(value).value_or(names.townObjectName(value));
        // atoi gives 0 for text that does not start with a number, so such a quantity adds no
        // suffix; "3" adds " x3".
        int quantity = std::atoi(quest.rewardQuantity().value_or("0").c_str());
        if (quantity > 0) text += " x" + std::to_string(quantity);
        return text;
    }
    return type;
}

void QuestRewardText::showRewardIcon(const rt::DisplayObject& frame, const quest::QLMQuestAction& quest,
                                     const IRewardNames& names) {
    std::string type = quest.rewardType().value_or("");
    std::string value = quest.rewardValue().value_or("");
    show(frame, "xp_icon", type == "xp");
    show(frame, "money_icon", type == "money");
    // Hiding the item icons first keeps a reused frame from showing the icon of an earlier reward.
    for (const char* icon : {"SungemIcon", "MagnifyingIcon", "SwapperIcon", "EnergyIcon", "MutliplierIcon"})
        show(frame, icon, false);
    // Items known only as town objects stop here with the item icons hidden.
    if (type != "item" || !names.itemName(value)) return;
    if (value == "Deed")
        show(frame, "SungemIcon", true);
    else if (value == "magnifyingGlassHint")
        show(frame, "MagnifyingIcon", true);
    else if (value == "swapperHint")
        show(frame, "SwapperIcon", true);
    else if (value == "multiplierHint")
        show(frame, "MutliplierIcon", true);
    else if (containsEnergy(value))
        show(frame, "EnergyIcon", true);
}

}  // namespace qlm::popups
