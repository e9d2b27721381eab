// The cheats of the mobile builds: those of UserCheats, four more ("clearAutoLogin",
// "clearCache", "reload", "playVideo") and the console button on the stage's native overlay.
// Each login that makes new cheats places a new button; the old cheats take theirs away when
// they go.
#pragma once

#include <functional>
#include <memory>

#include "qlm/debug/UserCheats.h"

namespace rt {
class LocalStorage;
class SocialExtension;
class Stage;
}  // namespace rt
namespace tarnwick::loading {
class ICacheManager;
}

namespace qlm::debug {

class CheatButton;

class AndroidUserCheats : public UserCheats {
public:
    // What the four commands act on; each may be left empty.
    struct Device {
        rt::Stage* stage = nullptr;  // the button's; none: no button
        rt::LocalStorage* storage = nullptr;
        rt::SocialExtension* social = nullptr;
        tarnwick::loading::ICacheManager* cache = nullptr;
        // The root's full reload, as after ten minutes away.
        std::function<void()> reload;
        std::function<void()> playVideo;
    };

    AndroidUserCheats(model::UserManager& users, Neighbours neighbours, Device device);
    ~AndroidUserCheats() override;

    static const std::vector<std::string>& commandNames();
    CheatButton* button() const { return _button.get(); }

private:
    void registerDeviceCommands();
    void clearAutoLogin();

    Device _device;
    std::unique_ptr<CheatButton> _button;
};

}  // namespace qlm::debug
