/*
 * Describes Settings to the AMF runtime, with the iOS and Android values side by side in one
 * record, so the reader picks the set for its platform.
 */
#include "qlm/persist/Settings.h"

namespace qlm::persist {

// The two versions are kept as text. Comparing them needs care, since plain string order puts
// "1.10" before "1.9".
const rt::RecordType<Settings>& Settings::recordType() {
    static const rt::RecordType<Settings> type("quillmere.persist.Settings",
                                               {
                                                   rt::field("id", &Settings::id),
                                                   rt::field("iosAssets", &Settings::iosAssets),
                                                   rt::field("iosAssetMap", &Settings::iosAssetMap),
                                                   rt::field("iosVersion", &Settings::iosVersion),
                                                   rt::field("androidAssets", &Settings::androidAssets),
                                                   rt::field("androidAssetMap", &Settings::androidAssetMap),
                                                   rt::field("androidVersion", &Settings::androidVersion),
                                               });
    return type;
}

}  // namespace qlm::persist
