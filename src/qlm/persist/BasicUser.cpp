/*
 * Describes BasicUser to the record layer: the type name, plus each wire name paired with the
 * member it belongs to. The description is built on the first call and later calls return the same
 * object, so a reference to it stays valid while the program runs.
 */
#include "qlm/persist/BasicUser.h"

namespace qlm::persist {

const rt::RecordType<BasicUser>& BasicUser::recordType() {
    static const rt::RecordType<BasicUser> type("quillmere.persist.BasicUser",
                                                {
                                                    rt::field("userId", &BasicUser::userId),
                                                    rt::field("xp", &BasicUser::xp),
                                                    rt::field("premiumCurrency", &BasicUser::premiumCurrency),
                                                    rt::field("maxAppeal", &BasicUser::maxAppeal),
                                                    rt::field("boughtScenes", &BasicUser::boughtScenes),
                                                });
    return type;
}

}  // namespace qlm::persist
