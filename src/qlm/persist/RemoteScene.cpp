/*
 * Describes a scene definition to the record conversion as seventeen named fields, among them its
 * costs, its dates, its item and five numbered levels. The table holds only names and member
 * pointers, so no value is checked or worked out here. Like the other records, it takes effect for
 * server data once `registerRecordAliases` has entered the type.
 */
#include "qlm/persist/RemoteScene.h"

namespace qlm::persist {

const rt::RecordType<RemoteScene>& RemoteScene::recordType() {
    // The levels are five separate fields, not a list, so a sixth would need its own member and
    // its own entry. `premiumCost` also occurs in RemoteItem, but each table binds only the
    // members of its own record, so the scene's price and that of its `item` stay apart.
    static const rt::RecordType<RemoteScene> type("quillmere.persist.RemoteScene",
                                                  {
                                                      rt::field("id", &RemoteScene::id),
                                                      rt::field("chapter", &RemoteScene::chapter),
                                                      rt::field("energy", &RemoteScene::energy),
                                                      rt::field("appealCost", &RemoteScene::appealCost),
                                                      rt::field("premiumCost", &RemoteScene::premiumCost),
                                                      rt::field("findCount", &RemoteScene::findCount),
                                                      rt::field("maxPoints", &RemoteScene::maxPoints),
                                                      rt::field("isBlitz", &RemoteScene::isBlitz),
                                                      rt::field("startDate", &RemoteScene::startDate),
                                                      rt::field("endDate", &RemoteScene::endDate),
                                                      rt::field("sceneMapId", &RemoteScene::sceneMapId),
                                                      rt::field("item", &RemoteScene::item),
                                                      rt::field("level1", &RemoteScene::level1),
                                                      rt::field("level2", &RemoteScene::level2),
                                                      rt::field("level3", &RemoteScene::level3),
                                                      rt::field("level4", &RemoteScene::level4),
                                                      rt::field("level5", &RemoteScene::level5),
                                                  });
    return type;
}

}  // namespace qlm::persist
