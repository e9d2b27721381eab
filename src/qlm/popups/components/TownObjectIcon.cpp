/*
 * Makes town object icons through an installable maker function, so callers of make need no
 * concrete icon class.
 */
#include "qlm/popups/components/TownObjectIcon.h"

namespace qlm::popups::components {

// Returned by reference, so assigning to the result installs a maker.
TownObjectIcon::Maker& TownObjectIcon::maker() {
    static Maker installed;
    return installed;
}

std::unique_ptr<TownObjectIcon> TownObjectIcon::make(const std::string& tileId,
                                                     const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                     float extraScale) {
    // Without a maker the result is null, which callers must expect.
    return maker() ? maker()(tileId, placeholder, extraScale) : nullptr;
}

}  // namespace qlm::popups::components
