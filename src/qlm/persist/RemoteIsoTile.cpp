/*
 * Connects the server's definition of a town object with its C++ members through twelve named
 * fields. Most are plain numbers, while `subgroups` is a list of texts and `item` a nested record
 * that may be none.
 */
#include "qlm/persist/RemoteIsoTile.h"

namespace qlm::persist {

const rt::RecordType<RemoteIsoTile>& RemoteIsoTile::recordType() {
    // `itemId` and `item` are separate entries, and nothing here compares or links them: the
    // number can be set while the nested record is none, so test `item` before reading from it.
    // `seconds` binds a real number, unlike the int32_t costs and sizes around it.
    static const rt::RecordType<RemoteIsoTile> type("quillmere.persist.RemoteIsoTile",
                                                    {
                                                        rt::field("itemId", &RemoteIsoTile::itemId),
                                                        rt::field("appeal", &RemoteIsoTile::appeal),
                                                        rt::field("xp", &RemoteIsoTile::xp),
                                                        rt::field("seconds", &RemoteIsoTile::seconds),
                                                        rt::field("width", &RemoteIsoTile::width),
                                                        rt::field("depth", &RemoteIsoTile::depth),
                                                        rt::field("friends", &RemoteIsoTile::friends),
                                                        rt::field("skipCost", &RemoteIsoTile::skipCost),
                                                        rt::field("lockedCost", &RemoteIsoTile::lockedCost),
                                                        rt::field("type", &RemoteIsoTile::type),
                                                        rt::field("subgroups", &RemoteIsoTile::subgroups),
                                                        rt::field("item", &RemoteIsoTile::item),
                                                    });
    return type;
}

}  // namespace qlm::persist
