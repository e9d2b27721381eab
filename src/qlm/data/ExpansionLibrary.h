// The land-expansion price list: place 0 is empty, places 1, 2, ... hold the file's rows in order.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "com/tarnwick/core/Singleton.h"
#include "qlm/data/Expansion.h"

namespace qlm::data {

class ExpansionLibrary : public tarnwick::core::Singleton<ExpansionLibrary> {
public:
    ExpansionLibrary();
    static ExpansionLibrary& instance() { return Singleton::instance(); }

    void loadExpansionXml(const pugi::xml_node& document);
    // The row at place min(n, last place); an empty row while nothing is loaded.
    Expansion getExpansionByPlotNumber(int n) const;
    std::vector<Expansion> getExpansionsThatMatchProperty(const std::string& field, int value) const;
    size_t rowCount() const { return _rows.size() - 1; }

private:
    std::vector<Expansion> _rows{Expansion{}};
};

// What the next expansion costs a player who owns `owned` expansions.
struct ExpansionRequirements {
    explicit ExpansionRequirements(int owned);
    int gems = 0;
    int coins = 0;
    int crowns = 0;
    int roses = 0;
};

}  // namespace qlm::data
