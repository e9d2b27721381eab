// One bar of the town HUD: the movie of its symbol in the town-HUD library ("ISO_HUD") held by a
// fluid object at a relative point of the screen plus an offset. The frame places, scales, slides
// and locks the bars through this face; each bar fills in its own buttons. Also the bars' shared
// helpers: their art, their labels and the hover rule of the labels.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/fluid/FluidObject.h"
#include "qlm/ui/QLMButton.h"
#include "qlm/ui/QLMTextField.h"

namespace qlm::iso {

class IsoHUDBar : public tarnwick::core::AnimMovieWrapper {
public:
    static constexpr std::string_view LIBRARY = "ISO_HUD";

    // The bar's own display object; `content` (may be none) is its only child, at (0, 0).
    IsoHUDBar(std::shared_ptr<rt::DisplayObject> content, rt::Point position, rt::Point offset);
    // A bar whose display is given (the bottom bar's container).
    explicit IsoHUDBar(std::shared_ptr<rt::DisplayObject> display);

    // The fluid object, or none for a bar on a container.
    tarnwick::fluid::FluidObject* fluid() const;
    // Places the bar for a screen of that size: relative point x size + offset.
    virtual void reposition(double stageWidth, double stageHeight);
    virtual void refresh() {}
    virtual void enableButtons() {}
    virtual void disableButtons() {}
    virtual std::shared_ptr<rt::DisplayObject> getButton(const std::string& name) const;

    // A new movie of a symbol of the town-HUD library; throws when the library lacks it.
    static std::shared_ptr<rt::DisplayObject> art(std::string_view symbol);
    // The named child of a movie, or a programming error naming the bar when it is missing.
    static std::shared_ptr<rt::DisplayObject> part(const rt::DisplayObject& movie, std::string_view name);
    // A label in place of its box: the localised key in "PT Serif", white, outlined, centred both
    // ways; `shrink` false keeps the size whatever the text's length.
    static std::shared_ptr<ui::QLMTextField> label(const std::shared_ptr<rt::DisplayObject>& box,
                                                   std::string_view key, float size, bool bold = false,
                                                   bool shrink = true);
    // Shows the label while a pointer rests on the button; leaving or pressing it hides it.
    void showOnHover(ui::QLMButton& button, const std::shared_ptr<rt::DisplayObject>& label);
    // The figure with a comma before every group of three digits.
    static std::string figure(long long value);
};

}  // namespace qlm::iso
