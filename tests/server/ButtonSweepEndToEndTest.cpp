// Every button a player can press on the town's HUD and on the screens those buttons open, pressed
// once each on a fresh copy of its screen, with whatever it opens closed again: under the sanitizer
// build no press may touch a screen its own action has freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "RootFixture.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace qlmtest {
namespace {

class ButtonSweepEndToEnd : public RootFixture {
protected:
    // A pressable object: its child indices down from a root, and its name, to find it again.
    struct Pressable {
        std::vector<int> path;
        std::string name;
    };
    static bool namedAsAButton(const std::string& name) {
        std::string lower(name);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower.find("btn") != std::string::npos || lower.find("button") != std::string::npos;
    }
    // Whether something inside the object is named as a button (a row or a bar of buttons).
    static bool holdsButtons(const rt::DisplayObject& object) {
        auto* box = dynamic_cast<const rt::DisplayObjectContainer*>(&object);
        if (!box) return false;
        for (int i = 0; i < box->numChildren(); ++i)
            if (namedAsAButton(box->getChildAt(i)->name()) || holdsButtons(*box->getChildAt(i))) return true;
        return false;
    }
    // The buttons under `object` a player can press now: made a button (they show the hand) or named
    // as one (and not a group of them), shown all the way down and reached by a tap at their middle. A
    // button's own parts are not looked into.
    void collect(const rt::DisplayObject& object, std::vector<int> path, std::vector<Pressable>& out,
                 const rt::DisplayObject* leaveOut = nullptr) {
        if (!object.visible() || object.alpha() <= 0 || &object == leaveOut) return;
        bool button = object.useHandCursor() || (namedAsAButton(object.name()) && !holdsButtons(object));
        if (!path.empty() && button) {
            if (reaches(object, taps.centreOf(object))) out.push_back({path, object.name()});
            return;
        }
        auto* box = dynamic_cast<const rt::DisplayObjectContainer*>(&object);
        if (!box) return;
        for (int i = 0; i < box->numChildren(); ++i) {
            path.push_back(i);
            collect(*box->getChildAt(i), path, out, leaveOut);
            path.pop_back();
        }
    }
    static rt::DisplayObject* find(rt::DisplayObject& root, const Pressable& p) {
        rt::DisplayObject* at = &root;
        for (int i : p.path) {
            auto* box = dynamic_cast<rt::DisplayObjectContainer*>(at);
            if (!box || i >= box->numChildren()) return nullptr;
            at = box->getChildAt(i).get();
        }
        return at->name() == p.name ? at : nullptr;
    }
    // The town's own buttons: its HUD's bars and whatever else the root shows beside the popups.
    std::vector<Pressable> townButtons() {
        std::vector<Pressable> out;
        collect(*_root->display(), {}, out, _root->popupLayer());
        return out;
    }
    std::vector<Pressable> popupButtons() {
        std::vector<Pressable> out;
        if (auto* layer = _root->popupLayer()) collect(*layer, {}, out);
        return out;
    }
    // Presses the object where it shows and lets what it starts run.
    void press(rt::DisplayObject& object) {
        ++pressed;
        touch.tap(taps.centreOf(object));
        runFor(800);
    }
    // Back to the town with nothing over it; a press that led elsewhere (a scene, the build mode)
    // starts the game again.
    void backToTheTown() {
        for (int i = 0; i < 5 && qlm::ui::QLMPopupManager::instance().currentPopup(); ++i) {
            qlm::ui::QLMPopupManager::instance().closeAllPopups(true);
            runFor(600);
        }
        if (inTheTown() && _root->isoHUD()->mode() == "iso" &&
            !qlm::ui::QLMPopupManager::instance().currentPopup())
            return;
        ++restarts;
        stopRoot();
        // A device of its own each time, so that the first-login prompt comes as it did.
        _storage =
            std::make_unique<rt::LocalStorage>(_dir / ("storage-" + std::to_string(restarts) + ".json"));
        ASSERT_NO_FATAL_FAILURE(enterTheTown());
        closeWhatTheTownShows();
        runFor(600);
    }
    // Replays the presses from the town: the first on the town's own buttons, the others on the
    // popups. False when one of them is not found again.
    bool replay(const std::vector<Pressable>& presses) {
        for (size_t i = 0; i < presses.size(); ++i) {
            rt::DisplayObject* root = i == 0 ? _root->display().get() : _root->popupLayer();
            auto* object = root ? find(*root, presses[i]) : nullptr;
            if (!object) {
                std::string chain;
                for (size_t j = 0; j <= i; ++j) chain += (j ? " > " : "") + presses[j].name;
                lost.push_back(chain);
                return false;
            }
            press(*object);
        }
        return true;
    }
    // Presses every button of the screen the presses lead to, each on a fresh copy of it, and goes
    // on into what each opens while `depth` allows. A button met before by its name (the currency
    // strip's, a list's rows) is pressed but not gone into again.
    void sweep(const std::vector<Pressable>& presses, int depth) {
        ASSERT_NO_FATAL_FAILURE(backToTheTown());
        if (!replay(presses)) return;
        auto buttons = presses.empty() ? townButtons() : popupButtons();
        std::string screen = presses.empty() ? "town" : presses.back().name;
        for (const auto& b : buttons) {
            if (HasFatalFailure()) return;
            auto next = presses;
            next.push_back(b);
            SCOPED_TRACE(screen + " > " + b.name);
            bool fresh = entered.insert(b.name).second;
            if (depth > 1 && fresh) {
                sweep(next, depth - 1);
            } else {
                ASSERT_NO_FATAL_FAILURE(backToTheTown());
                replay(next);
            }
        }
    }

    int restarts = 0, pressed = 0;
    std::vector<std::string> lost;
    std::set<std::string> entered;
};

TEST_F(ButtonSweepEndToEnd, EveryButtonOfTheTownAndOfTheScreensItOpensIsPressedOnce) {
    ASSERT_NO_FATAL_FAILURE(enterTheTown());
    closeWhatTheTownShows();
    runFor(600);
    ASSERT_GE(townButtons().size(), 3u) << "the town shows hardly any button";
    // The town, the screens its buttons open, and the screens theirs open (the quest book's
    // details and their Go among them).
    ASSERT_NO_FATAL_FAILURE(sweep({}, 3));
    ASSERT_NO_FATAL_FAILURE(backToTheTown());
    // What the sweep reached, for the reader of the log.
    std::cout << "[sweep] " << pressed << " presses, " << entered.size() << " buttons, " << restarts
              << " restarts; not found again:";
    for (const auto& l : lost) std::cout << " '" << l << "'";
    std::cout << "\n";
    EXPECT_GT(entered.size(), townButtons().size()) << "no screen the town opens had a button";
}

}  // namespace
}  // namespace qlmtest
