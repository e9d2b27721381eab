// Fixture of the social-network invitations: the account screens' fixture with the generic popup
// and generic UI libraries, the analytics events as "category/action/label", a town catalogue
// holding the promised object and icons that the test can find again.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AccountScreens.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Sprite.h"

namespace qlmtest {

// Flattens each tracked event to one string, so a test can compare plain text in order of arrival.
// An event without a label gives "category/action" with no trailing slash.
class LabelledActions : public tarnwick::analytics::Tracker {
public:
    std::vector<std::string> seen;
    void track(tarnwick::analytics::AnalyticsEvent& e, bool) override {
        std::string line =
            tarnwick::core::propToText(e["category"]) + "/" + tarnwick::core::propToText(e["action"]);
        if (e.count("label")) line += "/" + tarnwick::core::propToText(e["label"]);
        seen.push_back(line);
    }
};

class QuadIcon : public qlm::popups::TownObjectIcon {
public:
    // The counter is held by reference, so whoever owns it must outlive the icon. The quad gives
    // the otherwise empty sprite a size of 40 by 30.
    explicit QuadIcon(int& disposals) : _disposals(disposals) {
        _sprite->addChild(std::make_shared<rt::Quad>(40, 30, 0x88CC44));
    }
    std::shared_ptr<rt::DisplayObject> display() override { return _sprite; }
    void reloadTextures() override {}
    // Counts calls without guarding against repeats, so an icon disposed twice shows as 2.
    void dispose() override { ++_disposals; }

private:
    int& _disposals;
    std::shared_ptr<rt::Sprite> _sprite = std::make_shared<rt::Sprite>();
};

class SocialInvitations : public AccountScreens {
protected:
    void SetUp() override {
        AccountScreens::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here before the compiled libraries are opened.
        if (IsSkipped()) return;
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                              compiledLibrary("art/ui/GenericPopup_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("GENERIC_UI", compiledLibrary("art/ui/GenericUI_atf.zip"));
        tarnwick::ui::UiLibraries::setLibrary("LINKED_LIBRARY",
                                              compiledLibrary("art/ui/LinkedLibrary_atf.zip"));
        labelled = std::make_shared<LabelledActions>();
        tarnwick::analytics::Analytics::instance().addTracker(labelled);
        auto& hooks = qlm::popups::ScreenNeighbours::instance().hooks;
        hooks.townCatalogue = [] {
            std::vector<qlm::data::TownObjectInfo> all(2);
            all[0].id = "cottage";
            all[0].display = "Cottage";
            all[1].id = "mushroomHouse";
            all[1].display = "Mushroom House";
            return all;
        };
        // The popup code receives ownership of the icon, while lastIcon keeps a plain pointer for
        // the test. The lambda captures the fixture, so the hook may be called only while the
        // fixture lives.
        hooks.townObjectIcon = [this](const qlm::data::TownObjectInfo& info) {
            iconsFor.push_back(info.id);
            auto icon = std::make_unique<QuadIcon>(iconsDisposed);
            lastIcon = icon.get();
            return icon;
        };
    }
    // Matches any part of a trace line. Both iterators come from separate traced() calls, so it
    // must hand back the same container each time.
    bool sawTrace(std::string_view part) const {
        return std::any_of(traced().begin(), traced().end(),
                           [part](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    std::shared_ptr<LabelledActions> labelled;
    // Ids in the order in which icons were asked for, repeats included.
    std::vector<std::string> iconsFor;
    QuadIcon* lastIcon = nullptr;  // valid while its popup lives
    int iconsDisposed = 0;
};

}  // namespace qlmtest
