// The staffing catalogue: each landmark's staff positions from the staffing file (one `Landmark` per
// chapter, in chapter order) and the player's current staffing requirements from the game server.
#pragma once

#include <vector>

#include <pugixml.hpp>

#include "com/tarnwick/core/Singleton.h"
#include "qlm/persist/StaffingRequirement.h"
#include "runtime/amf/Value.h"

namespace qlm::data {

class StaffingLibrary : public tarnwick::core::Singleton<StaffingLibrary> {
public:
    StaffingLibrary();
    static StaffingLibrary& instance() { return Singleton::instance(); }

    void setStaffingXml(const pugi::xml_node& document);
    void setReqs(std::vector<persist::StaffingRequirement> reqs) { _reqs = std::move(reqs); }
    // From the server's list of requirement records.
    void setReqs(const rt::Value& list);
    const std::vector<persist::StaffingRequirement>& reqs() const { return _reqs; }
    void addRequirement(persist::StaffingRequirement requirement) { _reqs.push_back(std::move(requirement)); }

    const persist::StaffingRequirement* getReqForTileId(const std::string& tileId) const;
    const persist::StaffingRequirement* getRequirementById(int id) const;
    // The landmark's element (its `Position` children are the positions), or an empty node.
    pugi::xml_node getPositionsForTileId(const std::string& tileId) const;
    // The landmark's place among the file's children from 0, or -1 when the file lacks it.
    int getIndexForTileId(const std::string& tileId) const;
    std::string getDescriptionOfLandmark(const std::string& tileId) const;

private:
    pugi::xml_document _document;
    std::vector<persist::StaffingRequirement> _reqs;
};

}  // namespace qlm::data
