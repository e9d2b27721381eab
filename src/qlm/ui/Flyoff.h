// A small floating note: a signed amount beside an icon from an animation library, the text 100
// wide and right-aligned at the left, the icon to its right at x 100 with its pivot at its
// top-left corner. The caller places and animates it and calls destroyFlyoff at the end.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Sprite.h"

namespace rt {
class Juggler;
}

namespace qlm::ui {

class Flyoff : public rt::Sprite {
public:
    // The icon is the symbol of the library registered under `library`; without it only the
    // text shows.
    static std::shared_ptr<Flyoff> create(const std::string& text, const std::string& iconSymbol,
                                          const std::string& library = "ISO_HUD");
    static constexpr double RISE = 100;
    static constexpr double RISE_SECONDS = 1;
    // A note over a town object: `addOverlay` puts it over the object (on the town's overlay
    // layer), then its pivot goes to the centre of its bounds and over 1 s it moves 100 up (down
    // when not `up`), fades out and scales to `endScale`, after which it is removed and disposed.
    static std::shared_ptr<Flyoff> createOver(
        const std::string& text, const std::string& iconSymbol,
        const std::function<void(const std::shared_ptr<rt::DisplayObject>&)>& addOverlay,
        rt::Juggler& juggler, bool up = true, double endScale = 1, const std::string& library = "ISO_HUD");
    // Takes the note off its parent and disposes it (the end of the caller's tween).
    static void destroyFlyoff(const std::shared_ptr<rt::DisplayObject>& flyoff);

    const std::shared_ptr<QLMTextField>& text() const { return _text; }
    const std::shared_ptr<rt::DisplayObject>& icon() const { return _icon; }

protected:
    void onDispose() override;

private:
    std::shared_ptr<QLMTextField> _text;
    std::shared_ptr<rt::DisplayObject> _icon;
};

}  // namespace qlm::ui
