// The item type codes that the item data and the game server carry.
#pragma once

#include <string_view>

namespace qlm::data {

// Gives names to the short type codes, for comparison with the text in an item's `type`. The views
// refer to string literals, so copies of them stay valid for the whole run. The spelling must
// match the data exactly, since comparing string views is case-sensitive.
struct ItemTypes {
    static constexpr std::string_view ISO = "ISO";
    static constexpr std::string_view ISS = "ISS";
    static constexpr std::string_view ILS = "ILS";
    static constexpr std::string_view ISR = "ISR";
    static constexpr std::string_view EXPANSION = "EXP";
    static constexpr std::string_view ENERGY_GIFT = "NGG";
    static constexpr std::string_view ENERGY_STORE = "NGS";
    static constexpr std::string_view CURRENCY_EXCHANGE = "COI";
    static constexpr std::string_view DEED = "DED";
    static constexpr std::string_view SILVER = "SIL";
    static constexpr std::string_view HINT_TOOL = "HIN";
    static constexpr std::string_view SCENE = "SCN";
    static constexpr std::string_view CUR = "CUR";
    static constexpr std::string_view PAK = "PAK";
};

}  // namespace qlm::data
