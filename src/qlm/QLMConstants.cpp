/*
 * Defines the five configurable values with their defaults and registers a function that restores
 * them.
 */
#include "qlm/QLMConstants.h"

#include "com/tarnwick/core/SingletonRegistry.h"

namespace qlm {

int QLMConstants::NUM_CHAPTERS = 8;
int QLMConstants::NUM_PREMIUM_CHAPTERS = 4;
int QLMConstants::NUM_DIFFERENCE_CHAPTERS = 7;
std::string QLMConstants::ISO_SHEETS;
std::string QLMConstants::STATIC_CONTENT_URL{QLMConstants::DEFAULT_STATIC_CONTENT_URL};

namespace {

// Repeats the defaults above, so a changed default must be changed in both places, or a reset
// would bring back the old one.
const bool registered = [] {
    tarnwick::core::SingletonRegistry::add("QLMConstants", [] {
        QLMConstants::NUM_CHAPTERS = 8;
        QLMConstants::NUM_PREMIUM_CHAPTERS = 4;
        QLMConstants::NUM_DIFFERENCE_CHAPTERS = 7;
        QLMConstants::ISO_SHEETS.clear();
        QLMConstants::STATIC_CONTENT_URL = QLMConstants::DEFAULT_STATIC_CONTENT_URL;
    });
    return true;
}();

}  // namespace
}  // namespace qlm
