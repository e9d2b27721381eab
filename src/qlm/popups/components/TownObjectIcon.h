// The drawing of one town object over a placeholder, as the town's tile icon makes it: the
// popups that show town objects ask the installed maker for one. Without a maker (the town not
// there) they show none.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/tarnwick/core/IDisposable.h"
#include "runtime/display/DisplayObject.h"

namespace qlm::popups::components {

class TownObjectIcon : public virtual tarnwick::core::IDisposable {
public:
    // The drawing itself, for screens that tint it (none when the maker draws nothing).
    virtual std::shared_ptr<rt::DisplayObject> picture() const { return nullptr; }

    // Draws the object `tileId` centred on `placeholder`, enlarged by `extraScale` on both axes
    // and untouchable; the placeholder is hidden by the caller.
    using Maker = std::function<std::unique_ptr<TownObjectIcon>(
        const std::string& tileId, const std::shared_ptr<rt::DisplayObject>& placeholder, float extraScale)>;
    static Maker& maker();
    static std::unique_ptr<TownObjectIcon> make(const std::string& tileId,
                                                const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                float extraScale);
};

}  // namespace qlm::popups::components
