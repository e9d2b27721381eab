// Process-wide access to the game's string table. The table is built from the loaded XML asset
// LOCALIZED_STRINGS: every instance() call that finds no table yet tries again, so the first
// call after the strings have loaded builds it. Until then every text is empty.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/core/Props.h"
#include "com/tarnwick/core/Singleton.h"
#include "com/tarnwick/utils/StringDepot.h"

namespace pugi {
class xml_node;
}

namespace tarnwick::utils {

class Localization : public core::Singleton<Localization> {
public:
    static constexpr std::string_view LOCALIZED_STRINGS = "LOCALIZED_STRINGS";

    Localization();
    static Localization& instance();

    // The table, or none while the strings are not loaded.
    StringDepot* locDepot() const { return _depot.get(); }

    std::string getString(std::string_view key);
    std::string getString(std::string_view key, core::Props& params);
    std::string getString(std::string_view key, core::Props&& params) { return getString(key, params); }
    // A default fill on the table; without a table, nothing.
    void setDefaultFill(const std::string& name, core::PropValue value);
    // Replaces the table by one built from the document.
    void loadXML(const pugi::xml_node& xml);

private:
    void tryLoad();

    std::unique_ptr<StringDepot> _depot;
};

}  // namespace tarnwick::utils
