// The town HUD's bars on the compiled town-HUD art, over the screen fixture's logged-in player:
// the build set to the Android target, and the HUD's neighbours (root, HUD frame, town engine,
// quest engine, loading screen, visited friend, invitation, full screen) as doubles the test sets.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMStage.h"
#include "qlm/iso/IsoHUDNeighbours.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "support/CompiledContent.h"
#include "support/EventRecorder.h"
#include "support/ScreenFixture.h"

namespace qlmtest {

// The HUD frame's mode as the bars see it.
class ModeHud : public qlm::iso::TownHud {
public:
    std::string mode() const override { return current; }
    void setMode(const std::string& mode) override {
        current = mode;
        modes.push_back(mode);
    }
    std::string current = "iso";
    std::vector<std::string> modes;
};

class HudFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (contentMissing) return;
        tarnwick::ui::UiLibraries::setLibrary("ISO_HUD", compiledLibrary("art/ui/IsoHud_atf.zip"));
        qlm::QLMStage::VERSION = "ANDROID";
        auto& h = qlm::iso::IsoHUDNeighbours::instance().hooks;
        h.root = [this] { return &root; };
        h.hud = [this] { return hud; };
        h.engine = [this] { return engine; };
        h.questEngine = [this] { return questEngine; };
        h.sceneRunning = [this] { return sceneRunning; };
        h.loadingScreen = [this] { return &loading; };
        h.curNeighbor = [this] { return neighbour; };
        h.inviteFriends = [this] { ++invites; };
        h.toggleFullscreen = [this] { ++fullscreens; };
    }
    void seconds(double s) { run(s * 1000); }
    static void click(qlm::ui::QLMButton* button) {
        ASSERT_NE(button, nullptr);
        button->dispatchEventWith(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK);
    }
    static void hoverOn(qlm::ui::QLMButton* button, bool on) {
        button->dispatchEventWith(on ? tarnwick::ui::AnimButtonEvent::BUTTON_ENTER
                                     : tarnwick::ui::AnimButtonEvent::BUTTON_EXIT);
    }
    // The calls the game server was sent by name, in order.
    std::vector<std::vector<rt::Value>> sentArgs(const std::string& name) const {
        std::vector<std::vector<rt::Value>> out;
        for (const auto& s : remote.sent)
            if (s.name == name) out.push_back(s.args);
        return out;
    }

    rt::EventDispatcher root, loading;
    std::shared_ptr<ModeHud> hud = std::make_shared<ModeHud>();
    qlm::iso::QLMIsoEngine* engine = nullptr;
    qlm::quest::QLMQuestEngine* questEngine = nullptr;
    bool sceneRunning = false;
    std::optional<qlm::persist::QLMFriend> neighbour;
    int invites = 0, fullscreens = 0;
};

}  // namespace qlmtest
