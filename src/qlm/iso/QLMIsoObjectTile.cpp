/*
 * Makes, copies, reads and writes a placed town object. The constructor settles the flip and the
 * construction flag, then looks up the staffing record. Both parse and clone go through it, and
 * clone afterwards overwrites the result with the source tile's own state. On top of what the base
 * writes, the XML gains the placing time alone, so a parsed tile starts out built and takes any
 * staffing record from the catalogue.
 */
#include "qlm/iso/QLMIsoObjectTile.h"

#include <stdexcept>

#include "com/tarnwick/iso/IsoTileLibrary.h"
#include "com/tarnwick/iso/IsoXml.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoTileSubgroups.h"
#include "runtime/io/DateText.h"

namespace qlm::iso {

namespace {
bool isPath(const tarnwick::iso::IsoTileInfo& info) {
    return info.belongsToSubgroup(QLMIsoTileSubgroups::PATH);
}
}  // namespace

// The description is copied into the base, not moved, because the flip argument reads it too and
// C++ leaves the order of evaluating arguments open. A null description counts here as no path and
// asks for no staff.
QLMIsoObjectTile::QLMIsoObjectTile(int x, int z, std::shared_ptr<tarnwick::iso::IsoTileInfo> info,
                                   bool flipped, std::optional<rt::Date> created, bool built)
    : IsoTile(x, z, info, flipped && !(info && isPath(*info))), timeCreated(created), inBuildState(!built) {
    updateStaffingRequirement();
}

int QLMIsoObjectTile::friendsRequired() const {
    auto* object = dynamic_cast<const QLMIsoObjectTileInfo*>(info().get());
    return object ? object->friends() : 0;
}

int QLMIsoObjectTile::positionsFilled() const {
    return staffingRequirement ? staffingRequirement->positionsFilled() : 0;
}

void QLMIsoObjectTile::updateStaffingRequirement() {
    // A positive count also proves that the description is not null, which the lookup below relies
    // on.
    if (friendsRequired() <= 0) return;
    const auto* record = data::StaffingLibrary::instance().getReqForTileId(info()->tileId());
    if (record)
        staffingRequirement = *record;
    else
        staffingRequirement.reset();
}

std::shared_ptr<tarnwick::iso::IsoTile> QLMIsoObjectTile::clone() const {
    // The constructor makes the copy as built and may look up a fresh staffing record; the lines
    // below replace both with the source's state.
    auto copy = std::make_shared<QLMIsoObjectTile>(x(), z(), info(), flipped(), timeCreated);
    copy->inBuildState = inBuildState;
    copy->staffingRequirement = staffingRequirement;
    copy->buildTimer = buildTimer;
    return copy;
}

std::shared_ptr<QLMIsoObjectTile> QLMIsoObjectTile::parse(const pugi::xml_node& element) {
    auto info = tarnwick::iso::IsoTileLibrary::instance().getTileInfo(element.attribute("id").as_string());
    std::optional<rt::Date> created;
    if (auto attr = element.attribute("timeCreated")) {
        auto ms = rt::DateText::parse(attr.as_string());
        if (!ms)
            throw std::invalid_argument(std::string("[QLMIsoObjectTile : Error] Bad timeCreated: ") +
                                        attr.as_string());
        created = rt::Date{*ms};
    }
    return std::make_shared<QLMIsoObjectTile>(tarnwick::iso::xml::intAttr(element, "x"),
                                              tarnwick::iso::xml::intAttr(element, "z"), std::move(info),
                                              element.attribute("flipped").as_bool(), created);
}

pugi::xml_node QLMIsoObjectTile::toXml(const QLMIsoObjectTile& tile, pugi::xml_node parent) {
    auto e = IsoTile::toXml(tile, parent);
    if (tile.timeCreated)
        e.append_attribute("timeCreated") = rt::DateText::format(tile.timeCreated->ms).c_str();
    return e;
}

}  // namespace qlm::iso
