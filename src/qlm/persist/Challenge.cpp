/*
 * Lists the wire names of a challenge next to the members they belong to, built once and shared by
 * callers. Each side has its own id, points and notify flag of matching types, so a u name bound
 * to an r member would still compile and would swap the two players' values.
 */
#include "qlm/persist/Challenge.h"

namespace qlm::persist {

const rt::RecordType<Challenge>& Challenge::recordType() {
    // The three dates share a type too, so the compiler would not notice a mix-up among them
    // either.
    static const rt::RecordType<Challenge> type("quillmere.persist.Challenge",
                                                {
                                                    rt::field("id", &Challenge::id),
                                                    rt::field("uid", &Challenge::uid),
                                                    rt::field("rid", &Challenge::rid),
                                                    rt::field("uPoints", &Challenge::uPoints),
                                                    rt::field("rPoints", &Challenge::rPoints),
                                                    rt::field("createdDate", &Challenge::createdDate),
                                                    rt::field("acceptedDate", &Challenge::acceptedDate),
                                                    rt::field("respondedDate", &Challenge::respondedDate),
                                                    rt::field("notifyU", &Challenge::notifyU),
                                                    rt::field("notifyR", &Challenge::notifyR),
                                                    rt::field("scene", &Challenge::scene),
                                                });
    return type;
}

}  // namespace qlm::persist
