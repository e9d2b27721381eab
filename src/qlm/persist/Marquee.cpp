/*
 * Pairs the four text names of a banner record with its C++ members, so that generic conversion
 * code can fill or read a banner without knowing its type.
 */
#include "qlm/persist/Marquee.h"

namespace qlm::persist {

const rt::RecordType<Marquee>& Marquee::recordType() {
    // Built once, on the first call; later calls return a reference to this same object.
    static const rt::RecordType<Marquee> type("quillmere.persist.Marquee",
                                              {
                                                  rt::field("id", &Marquee::id),
                                                  rt::field("httpImage", &Marquee::httpImage),
                                                  rt::field("httpsImage", &Marquee::httpsImage),
                                                  rt::field("action", &Marquee::action),
                                              });
    return type;
}

}  // namespace qlm::persist
