/*
 * Two separate stores sit behind one singleton: a private copy of the staffing document, and the
 * vector of requirement records, each replaced whole by its setter. Lookups scan from the front
 * and return the first match, so a duplicate id hides the later entries.
 */
#include "qlm/data/StaffingLibrary.h"

#include "runtime/amf/RecordType.h"

#include "qlm/data/XmlRoot.h"

namespace qlm::data {

StaffingLibrary::StaffingLibrary()
    : Singleton("[Error : StaffingLibrary] Can not instantiate singleton StaffingLibrary.") {}

void StaffingLibrary::setStaffingXml(const pugi::xml_node& document) {
    // The deep copy lets the caller drop its document afterwards; nodes that getPositionsForTileId
    // returned earlier die with the reset.
    _document.reset();
    _document.append_copy(qlm::data::xmlRoot(document));
}

void StaffingLibrary::setReqs(const rt::Value& list) {
    std::vector<persist::StaffingRequirement> reqs;
    for (auto& entry : list.listItems())
        if (entry.isObject()) reqs.push_back(rt::fromValue<persist::StaffingRequirement>(entry));
    // Replaces the whole vector, so pointers taken earlier from getReqForTileId or
    // getRequirementById must not be used after this.
    _reqs = std::move(reqs);
}

const persist::StaffingRequirement* StaffingLibrary::getReqForTileId(const std::string& tileId) const {
    for (auto& r : _reqs)
        if (r.isoTile && r.isoTile->item && r.isoTile->item->internalId == tileId) return &r;
    return nullptr;
}

const persist::StaffingRequirement* StaffingLibrary::getRequirementById(int id) const {
    for (auto& r : _reqs)
        if (r.id == id) return &r;
    return nullptr;
}

pugi::xml_node StaffingLibrary::getPositionsForTileId(const std::string& tileId) const {
    for (auto l : _document.document_element().children("Landmark"))
        if (tileId == l.attribute("tile").as_string()) return l;
    return {};
}

int StaffingLibrary::getIndexForTileId(const std::string& tileId) const {
    int i = 0;
    for (auto child : _document.document_element().children()) {
        // Skipped nodes do not advance the index: for element, comment, element the second element
        // is 1.
        if (child.type() != pugi::node_element) continue;
        if (tileId == child.attribute("tile").as_string()) return i;
        ++i;
    }
    return -1;
}

std::string StaffingLibrary::getDescriptionOfLandmark(const std::string& tileId) const {
    for (auto child : _document.document_element().children())
        if (tileId == child.attribute("tile").as_string()) return child.attribute("description").as_string();
    return {};
}

}  // namespace qlm::data
