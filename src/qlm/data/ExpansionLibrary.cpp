/*
 * Loads the land-expansion prices from XML and looks them up by place or by field value. Place 0
 * is a zeroed filler, which puts the n-th element at place n and keeps `_rows` from being empty.
 * Loading has to come before ExpansionRequirements is built, since it reads the shared instance
 * and gets zero costs from an unloaded list.
 */
#include "qlm/data/ExpansionLibrary.h"

#include <algorithm>

#include "qlm/data/XmlRoot.h"

namespace qlm::data {

ExpansionLibrary::ExpansionLibrary()
    : Singleton("[ExpansionLibrary : Error] Instantiating singleton ExpansionLibrary forbidden.") {}

void ExpansionLibrary::loadExpansionXml(const pugi::xml_node& document) {
    pugi::xml_node root = qlm::data::xmlRoot(document);
    // Starting again from the filler makes a second load replace the first.
    _rows.assign(1, Expansion{});
    for (auto e : root.children()) {
        if (e.type() != pugi::node_element) continue;
        _rows.push_back({e.attribute("plot").as_int(), e.attribute("goldCost").as_int(),
                         e.attribute("crownReq").as_int(), e.attribute("gemCost").as_int(),
                         e.attribute("tiles").as_int(), e.attribute("roseCost").as_int()});
    }
}

Expansion ExpansionLibrary::getExpansionByPlotNumber(int n) const {
    // With 3 rows loaded, n = 7 gives place 3 and n = -2 gives the filler.
    size_t place = static_cast<size_t>(std::clamp(n, 0, static_cast<int>(_rows.size()) - 1));
    return _rows[place];
}

std::vector<Expansion> ExpansionLibrary::getExpansionsThatMatchProperty(const std::string& field,
                                                                        int value) const {
    std::vector<Expansion> out;
    // Skips the filler, which would otherwise match a value of 0. An unknown field name gives an
    // empty list.
    for (size_t i = 1; i < _rows.size(); ++i) {
        const Expansion& r = _rows[i];
        int v;
        if (field == "plot")
            v = r.plot;
        else if (field == "goldCost")
            v = r.goldCost;
        else if (field == "crownReq")
            v = r.crownReq;
        else if (field == "gemCost")
            v = r.gemCost;
        else if (field == "tiles")
            v = r.tiles;
        else if (field == "roseCost")
            v = r.roseCost;
        else
            return {};
        if (v == value) out.push_back(r);
    }
    return out;
}

ExpansionRequirements::ExpansionRequirements(int owned) {
    // Owning 2 expansions reads place 3; beyond the list the last row's price repeats.
    Expansion row = ExpansionLibrary::instance().getExpansionByPlotNumber(std::max(owned, 0) + 1);
    gems = row.gemCost;
    coins = row.goldCost;
    crowns = row.crownReq;
    roses = row.roseCost;
}

}  // namespace qlm::data
