/*
 * Describes Story to the AMF runtime as an owner id and one text field.
 */
#include "qlm/persist/Story.h"

namespace qlm::persist {

// The XML passes through as an opaque string; nothing is parsed here.
const rt::RecordType<Story>& Story::recordType() {
    static const rt::RecordType<Story> type("quillmere.persist.Story",
                                            {
                                                rt::field("userId", &Story::userId),
                                                rt::field("storyXml", &Story::storyXml),
                                            });
    return type;
}

}  // namespace qlm::persist
