// Header only: the test program is made of *Test.cpp files alone.
// A scripted player on the game root against quillmere-server, on a manual clock: from a new
// device account it looks at the screen in front of it and picks, at random from a fixed seed,
// among what a player can do there, by taps at the buttons' places. Between its steps a fault
// schedule of its own seed bends the server's game operations and content files, takes the content
// server down for a while, and stops the server and starts it again on the same data folder and
// port. After every step it checks that the screen came to rest (a screen, a notice or a retry
// within a generous bound of frames) and that the server still runs; after every reload it checks
// that the player's figures, satchel, town and quests are the server's record; after every purchase
// that the server charged for what it placed, once.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "RootFixture.h"
#include "com/tarnwick/hog/HiddenObjectEvent.h"
#include "com/tarnwick/iso/IsoPlacementController.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/hog/QLMFindMode.h"
#include "qlm/hog/QLMHOGCanvasController.h"
#include "qlm/hog/QLMHiddenObjectGame.h"
#include "qlm/hog/QLMHiddenObjectScene.h"
#include "qlm/iso/ExpansionController.h"
#include "qlm/iso/IsoHUD.h"
#include "qlm/iso/IsoHUDBottom.h"
#include "qlm/iso/IsoHUDTopLeft.h"
#include "qlm/iso/IsoHUDVisitBar.h"
#include "qlm/iso/QLMIsoEngine.h"
#include "qlm/iso/QLMStageIsoCanvas.h"
#include "qlm/iso/RealmMapButton.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/ConnectionLostPopup.h"
#include "qlm/popups/ExpansionRequirementsPopup.h"
#include "qlm/popups/FacebookUpsell.h"
#include "qlm/popups/FacebookUpsellPopup.h"
#include "qlm/popups/FirstTimeSelectionPopup.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/popups/LoadingErrorPopup.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/QuestDetailsPopup.h"
#include "qlm/popups/QuestListPopup.h"
#include "qlm/popups/QuestListTile.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/SaleConfirmPopup.h"
#include "qlm/popups/ShopPopup.h"
#include "qlm/popups/UpsellPopup.h"
#include "qlm/popups/WaitingForPurchasePopup.h"
#include "qlm/popups/components/FriendsPanel.h"
#include "qlm/popups/components/MapContent.h"
#include "qlm/popups/components/MapSceneButton.h"
#include "qlm/popups/components/MapSection.h"
#include "qlm/popups/components/PurchasePanel.h"
#include "qlm/popups/components/ShopIsoPanel.h"
#include "qlm/popups/components/ShopSubgroupMenu.h"
#include "qlm/quest/QLMQuestAction.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "qlm/ui/QLMPopup.h"
#include "qlm/ui/QLMPopupManager.h"
#include "qlm/ui/TopBarController.h"

#if defined(__SANITIZE_ADDRESS__)
#define QLM_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QLM_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace qlmtest {

#ifdef QLM_UNDER_ADDRESS_SANITIZER
inline constexpr bool UNDER_ADDRESS_SANITIZER = true;
#else
inline constexpr bool UNDER_ADDRESS_SANITIZER = false;
#endif

// What the long form prints at its end.
struct ScriptedPlayerSummary {
    std::map<std::string, int> steps, faults, checks, broken, notices;
    std::vector<std::string> findings;
    long rssStartKb = 0, rssWarmKb = 0, rssEndKb = 0;
    // The allocator's blocks in use at the same moments: a heap that stays flat while resident
    // memory grows points at the allocator's keeping, not at the game's.
    long heapStartKb = 0, heapWarmKb = 0, heapEndKb = 0;
    int stepsPlayed = 0;
    double gameMinutes = 0, wallMinutes = 0;
    bool memoryChecked = false;
    std::string memoryNotCheckedWhy = "the run was shorter than ten minutes";

    double memoryGrowth() const {
        return rssWarmKb > 0
                   ? 100.0 * static_cast<double>(rssEndKb - rssWarmKb) / static_cast<double>(rssWarmKb)
                   : 0;
    }

    std::string text() const {
        std::ostringstream out;
        auto list = [&](const char* title, const std::map<std::string, int>& m) {
            int total = 0;
            for (auto& [k, v] : m) total += v;
            out << title << " (" << total << "):";
            for (auto& [k, v] : m) out << " " << k << "=" << v;
            out << "\n";
        };
        list("steps", steps);
        list("faults", faults);
        list("invariant checks", checks);
        list("broken invariants", broken);
        list("notices", notices);
        out << "played: " << stepsPlayed << " steps in " << wallMinutes << " min of real time, "
            << gameMinutes << " min of game time\n";
        out << "resident memory: start " << rssStartKb << " kB, after the first ten minutes " << rssWarmKb
            << " kB, end " << rssEndKb << " kB";
        if (memoryChecked)
            out << " (" << memoryGrowth() << " % over the rest; checked, under 5 % allowed)";
        else
            out << " (not checked: " << memoryNotCheckedWhy << ")";
        out << "\n";
        out << "heap in use: start " << heapStartKb << " kB, after the first ten minutes " << heapWarmKb
            << " kB, end " << heapEndKb << " kB\n";
        out << "findings (" << findings.size() << ")\n";
        for (auto& f : findings) out << "  " << f << "\n";
        return out.str();
    }
};

class ScriptedPlayer : public RootFixture {
protected:
    using Popup = qlm::ui::QLMPopup;

    // ---- the run

    // From the first-login prompt, `steps` steps of play under the fault schedule, or fewer when
    // `wallMinutes` (if not 0) of real time pass first. A broken invariant fails the test and is
    // counted, and the player goes on from it (the client started again, the server too when it
    // is gone), so that a long run shows every kind of fault it meets, not only the first.
    void play(unsigned seed, int steps, double wallMinutes = 0) {
        _choice.seed(seed);
        _schedule.seed(seed * 7919u + 1);
        _began = std::chrono::steady_clock::now();
        summary.rssStartKb = residentKb();
        summary.heapStartKb = heapInUseKb();
        ASSERT_NO_FATAL_FAILURE(useTheStoreStandIn());
        startRoot();
        invariant("came to rest", [&] { comeToRest("the start"); });
        for (int i = 0; i < steps && (wallMinutes <= 0 || wallMinutesSoFar() < wallMinutes); ++i) {
            _stepNo = i;
            invariant("fault schedule", [&] { scheduleFault(); });
            std::string kind;
            invariant("step", [&] { kind = step(); });
            ++summary.steps[kind];
            if (_trace)
                std::cout << "[player] step " << i << ": " << kind << " | " << describe() << std::endl;
            invariant("came to rest", [&] { comeToRest(kind); });
            invariant("the screen moves on", [&] { checkTheScreenMovesOn(kind); });
            invariant("server runs", [&] { checkServerRuns(); });
            invariant("record after reload", [&] { checkAfterReload(); });
            // The figure after ten minutes is taken where the end's is, on the same screen: a start
            // of the client come to the enter button, with nothing over it. What the process holds
            // differs from screen to screen by more than the growth looked for (a start that ends
            // at a loading error holds a tenth of the town's).
            if (summary.rssWarmKb == 0 && wallMinutesSoFar() >= WARM_MINUTES &&
                kind.rfind("restart", 0) == 0 && atTheEnterButtonAlone()) {
                summary.rssWarmKb = residentKb();
                summary.heapWarmKb = heapInUseKb();
            }
            if (_trace && i % 100 == 0)
                std::cout << "[player] memory at step " << i << ", " << wallMinutesSoFar()
                          << " min: resident " << residentKb() << " kB, heap in use " << heapInUseKb()
                          << " kB" << std::endl;
        }
        summary.stepsPlayed = _stepNo + 1;
        // The end: every fault taken back, the game settled and read once more from the server.
        invariant("fault schedule", [&] { endFaults(); });
        invariant("came to rest", [&] { comeToRest("the end"); });
        restartRoot();
        invariant("came to rest", [&] { comeToRest("the last restart"); });
        invariant("record after reload", [&] { checkAfterReload(); });
        invariant("every pack sold credited", [&] { checkEveryPackSoldWasCredited(); });
        EXPECT_GT(summary.checks["record after reload"], 0) << "the record was never compared";
        const bool endComparable = atTheEnterButtonAlone();
        summary.rssEndKb = residentKb();
        summary.heapEndKb = heapInUseKb();
        summary.gameMinutes = ticker.nowMs() / 60000.0;
        summary.wallMinutes = wallMinutesSoFar();
        // Resident memory after the first ten minutes grows by less than 5 % over the rest. Under the
        // address sanitizer it tells nothing of what the game holds: its allocator keeps what is freed
        // (a quarantine, and each size class at its peak).
        summary.memoryChecked = summary.rssWarmKb > 0 && endComparable && !UNDER_ADDRESS_SANITIZER;
        if (summary.rssWarmKb == 0 && summary.wallMinutes >= WARM_MINUTES)
            summary.memoryNotCheckedWhy =
                "no start of the client came to the enter button alone after the first ten minutes";
        if (summary.rssWarmKb > 0 && !endComparable)
            summary.memoryNotCheckedWhy =
                "the last start did not come to the enter button alone: " + describe();
        if (summary.rssWarmKb > 0 && UNDER_ADDRESS_SANITIZER)
            summary.memoryNotCheckedWhy =
                "the address sanitizer's allocator keeps freed memory; the long form checks it on a build "
                "without the sanitizers";
        if (summary.memoryChecked) {
            ++summary.checks["memory"];
            EXPECT_LT(summary.memoryGrowth(), 5.0)
                << "resident memory grew from " << summary.rssWarmKb << " kB after ten minutes to "
                << summary.rssEndKb << " kB at the end";
        }
    }
    static constexpr double WARM_MINUTES = 10;

    // Runs a check of the run; a failure it adds (fatal or not) is one broken invariant of that
    // kind, after which the player recovers: the faults taken back, the server started when it
    // is gone, the client started again. An exception out of the check is a failure too.
    template <class Check>
    void invariant(const std::string& kind, Check check) {
        const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int before = failedParts(*result);
        try {
            check();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "step " << _stepNo << " (" << kind << "): " << e.what();
        }
        if (failedParts(*result) == before) return;
        ++summary.broken[kind];
        recover();
    }
    static int failedParts(const ::testing::TestResult& result) {
        int n = 0;
        for (int i = 0; i < result.total_part_count(); ++i) n += result.GetTestPartResult(i).failed();
        return n;
    }
    void recover() {
        try {
            _faultSteps = 0;
            if (_serverDown || !_server || !_server->running() || !serverAnswers()) {
                if (_server && !_serverDown) stopServer();
                // Its port may have gone to another program meanwhile: then another one, which the
                // client started again below is given.
                try {
                    startServerAgain();
                } catch (const std::exception&) {
                    _port = 0;
                    startServerAgain();
                }
            }
            serverRules({});
        } catch (const std::exception& e) {
            ADD_FAILURE() << "step " << _stepNo << ": the server could not be started again: " << e.what();
        }
        restartRoot();
        _reloaded = false;
    }
    double wallMinutesSoFar() const {
        return std::chrono::duration<double, std::ratio<60>>(std::chrono::steady_clock::now() - _began)
            .count();
    }

    static long residentKb() {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return 0;
    }
    // Small blocks in use plus the large ones the allocator mapped on their own.
    static long heapInUseKb() {
#ifdef __GLIBC__
        auto info = mallinfo2();
        return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
        return 0;
#endif
    }

    void TearDown() override {
        // A run that failed still says what it did.
        if (HasFailure() && summary.wallMinutes == 0) {
            summary.rssEndKb = residentKb();
            summary.heapEndKb = heapInUseKb();
            summary.gameMinutes = ticker.nowMs() / 60000.0;
            summary.wallMinutes = wallMinutesSoFar();
            std::cout << "the scripted player stopped at step " << _stepNo << "\n" << summary.text();
        }
        RootFixture::TearDown();
    }

    // ---- what is in front of the player

    bool loading() const {
        auto screen = qlm::QLMStage::loadingScreen();
        return screen && screen->isLoading();
    }
    bool enterOffered() const {
        auto screen = qlm::QLMStage::loadingScreen();
        return screen && screen->enterButtonVisible();
    }
    Popup* popup() const {
        return popupHeld().get();
    }
    // The popup in front: the current one, or the overlay open over it.
    std::shared_ptr<Popup> popupHeld() const {
        if (!qlm::ui::QLMPopupManager::exists()) return nullptr;
        auto p = std::dynamic_pointer_cast<Popup>(qlm::ui::QLMPopupManager::instance().currentPopup());
        while (p && p->overlay() && !p->overlay()->closed()) p = p->overlay();
        return p;
    }
    bool inScene() const {
        auto* c = _root ? _root->hogController() : nullptr;
        return c && c->hog() && c->hudContainer()->visible() && !loading();
    }
    // A screen the player can act on: a notice or popup, the enter button, the town, a scene.
    bool atRest() const {
        if (!_root) return false;
        if (auto* p = popup()) return p->asset() && p->asset()->stage() && !p->closed();
        if (qlm::popups::ConnectionLostPopup::isInstantiated()) return true;
        if (enterOffered()) return true;
        return inTheTown() || inScene();
    }
    // The loading screen's enter button with no popup or connection-lost screen over it: where a
    // start of a returning player comes to rest.
    bool atTheEnterButtonAlone() const {
        return enterOffered() && !popup() && !qlm::popups::ConnectionLostPopup::isInstantiated();
    }
    std::string describe() const {
        std::ostringstream out;
        auto* p = popup();
        out << "popup=" << (p ? typeid(*p).name() : "none") << " loading=" << loading()
            << " enter=" << enterOffered() << " town=" << (_root && inTheTown()) << " scene=" << inScene();
        if (qlm::services::DatabaseService::exists()) {
            auto& link = qlm::services::DatabaseService::instance();
            out << " pendingCalls=" << link.pendingCalls() << " retries=" << link.scheduledRetries();
        }
        return out.str();
    }
    // Every wait ends in a screen, a notice or a retry within a generous bound of game time.
    void comeToRest(const std::string& after) {
        bool rested = runUntil([&] { return atRest(); }, REST_FRAMES);
        ++summary.checks["came to rest"];
        ASSERT_TRUE(rested) << "step " << _stepNo << " (" << after << "): no screen after "
                            << REST_FRAMES * 20 / 1000 << " s of game time; " << describe();
    }
    static constexpr int REST_FRAMES = 9000;  // three minutes of game time
    // A screen that comes to rest but that no answer takes away waits forever all the same: the
    // same popup answered this many times in a row is one.
    // The loading screen's enter button, with no popup over it, likewise: the player claims the day's
    // reward there or enters the town.
    void checkTheScreenMovesOn(const std::string& kind) {
        auto held = popupHeld();
        auto* p = held.get();
        bool again = p && p == _lastPopup.lock().get();
        _lastPopup = held;
        _samePopupSteps = again ? _samePopupSteps + 1 : 0;
        _enterButtonSteps = !p && enterOffered() ? _enterButtonSteps + 1 : 0;
        ++summary.checks["the screen moves on"];
        if (_enterButtonSteps >= SAME_POPUP_STEPS) {
            _enterButtonSteps = 0;
            ADD_FAILURE() << "step " << _stepNo << " (" << kind << "): " << SAME_POPUP_STEPS
                          << " steps in a row left the loading screen's enter button up; " << describe();
        }
        if (_samePopupSteps < SAME_POPUP_STEPS) return;
        _samePopupSteps = 0;
        _lastPopup.reset();
        ADD_FAILURE() << "step " << _stepNo << " (" << kind << "): " << SAME_POPUP_STEPS
                      << " answers in a row left " << shortName(typeid(*p).name()) << " up; " << describe();
    }
    static constexpr int SAME_POPUP_STEPS = 8;

    // ---- taps

    // Taps the middle of a display object where it stands on the stage; a tap that the stage
    // would give to something else (the object covered or off the stage) is a finding.
    bool tapOn(rt::DisplayObject* object, const std::string& what) {
        if (!object || !object->stage()) return false;
        rt::Rect r = object->getBounds(&stage);
        rt::Point at{r.x + r.width / 2, r.y + r.height / 2};
        auto* hit = stage.hitTest(at);
        bool reaches = false;
        for (auto* o = hit; o && !reaches; o = o->parent()) reaches = o == object;
        if (!reaches) {
            finding("the tap on " + what + " (" + pathOf(object) + ") at (" + std::to_string(int(at.x)) +
                    ", " + std::to_string(int(at.y)) + ") reaches " + (hit ? pathOf(hit) : "nothing"));
            return false;
        }
        touch.tap(at);
        return true;
    }
    // Where a display object hangs: its own name and kind, then its parents' names.
    static std::string pathOf(const rt::DisplayObject* o) {
        std::string out = shortName(typeid(*o).name()) + " '" + o->name() + "'";
        for (auto* p = o->parent(); p; p = p->parent()) out += " < '" + p->name() + "'";
        if (_trace) {
            out += " [";
            for (auto* p = o; p; p = p->parent())
                out += std::string(p->visible() ? "v" : "-") + (p->touchable() ? "t" : "-") + " ";
            out += "]";
            if (auto* box = o->parent())
                for (auto* top = box; top; top = top->parent())
                    if (top->name() == "QLMStage") {
                        out += " QLMStage children:";
                        for (int i = 0; i < top->numChildren(); ++i) {
                            auto& c = top->getChildAt(i);
                            out += " '" + c->name() + "'" + (c->visible() ? "v" : "-") +
                                   (c->touchable() ? "t" : "-");
                        }
                    }
        }
        return out;
    }
    void finding(const std::string& text) {
        std::string line = "step " + std::to_string(_stepNo) + ": " + text;
        if (_trace) std::cout << "[player] finding: " << line << std::endl;
        if (std::find(summary.findings.begin(), summary.findings.end(), line) == summary.findings.end())
            summary.findings.push_back(line);
    }
    // Taps a button that opens a screen of kind T and waits for it and for its entrance: the
    // screen, or none when the tap missed, nothing opened (a finding) or something else came up.
    template <class T>
    T* openByTap(rt::DisplayObject* button, const std::string& what, double entranceMs = 600) {
        if (!tapOn(button, what)) return nullptr;
        if (!runUntil([&] { return current<T>() != nullptr || popup() != nullptr; }, 600)) {
            finding(what + " opened nothing");
            return nullptr;
        }
        if (current<T>()) runFor(entranceMs);
        return current<T>();
    }
    // The first visible object of that name below `root`, depth first.
    static rt::DisplayObject* findNamed(rt::DisplayObject* root, const std::string& name) {
        if (!root || !root->visible()) return nullptr;
        if (root->name() == name) return root;
        auto* box = dynamic_cast<rt::DisplayObjectContainer*>(root);
        if (!box) return nullptr;
        for (int i = box->numChildren() - 1; i >= 0; --i)
            if (auto* found = findNamed(box->getChildAt(i).get(), name)) return found;
        return nullptr;
    }
    template <class T>
    T pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(_choice)];
    }
    bool chance(double p) {
        return std::bernoulli_distribution(p)(_choice);
    }

    // ---- the steps

    // One step on the screen in front of the player; its kind.
    std::string step() {
        // The tutorial is left out, as the fixtures' newcomers do; its end is done once the town is
        // reached.
        if (qlm::tutorial::TutorialController::isActive()) {
            leaveTheTutorialOut();
            return "leave the tutorial out";
        }
        if (_newcomer && inTheTown() && !popup()) {
            finishTheTutorial();
            _newcomer = false;
            return "finish the tutorial";
        }
        if (qlm::popups::ConnectionLostPopup::isInstantiated()) return answerConnectionLost();
        if (popup()) return answerPopup();
        if (enterOffered()) {
            runFor(500);
            // The day's reward on the newspaper over the loading screen, when one is due.
            rt::DisplayObject* screen = qlm::QLMStage::loadingScreen()->enterButtonDisplay();
            while (screen && screen->parent() && screen->name() != "LoadingScreen") screen = screen->parent();
            if (auto* claim = findNamed(screen, "claim_btn"); claim && claim->stage()) {
                if (tapOn(claim, "the day's claim button")) {
                    runFor(1000);
                    return "claim the daily reward";
                }
            }
            tapOn(qlm::QLMStage::loadingScreen()->enterButtonDisplay(), "the enter button");
            _reloaded = true;
            return "enter the town";
        }
        if (inScene()) {
            if (chance(0.1)) return backgroundAndReturn();
            if (chance(0.05)) return restartRoot(), "restart in a scene";
            return findObjects();
        }
        // Nothing to act on yet (a start or a reload on its way): the player waits for it.
        if (!inTheTown()) return runFor(1000), "wait for the town";
        // The town: a friend's, whence the player goes home, or the player's own.
        if (_root->isoGame()->curNeighbor()) {
            tapOn(_root->isoHUD()->visitHUDBottom()->homeBtn()->asset().get(), "the visit bar's home button");
            return "go home";
        }
        // The build bar is up. A decoration bought is placed again and again: Done put a copy down
        // and its ghost stays where it stood, over that copy, for the next one, so Done does nothing
        // more there; Cancel ends the placement. A single placement or a move Done puts down where it
        // may and leaves.
        if (_root->isoHUD()->mode() == qlm::iso::IsoHUD::BUILD_MODE) {
            auto* placing = _root->isoGame()->isoEngine()->placementController();
            bool single = placing && placing->inPlacement() && placing->singlePlacement() &&
                          placing->placementIsValid(*placing->tileToPlaceView()->model());
            if (single) {
                auto done = _root->isoHUD()->buildHUDBottom()->getButton("doneBtn");
                tapOn(done.get(), "the build bar's Done");
                runFor(600);
                if (_root->isoHUD()->mode() != qlm::iso::IsoHUD::BUILD_MODE) return "leave the build bar";
                finding("Done left the build bar up");
            }
            tapOn(_root->isoHUD()->buildHUDBottom()->cancelBtn->asset().get(), "the build bar's Cancel");
            runFor(600);
            if (_root->isoHUD()->mode() == qlm::iso::IsoHUD::BUILD_MODE)
                finding("Cancel left the build bar up");
            return "cancel the build bar";
        }
        std::vector<std::function<std::string()>> choices = {[&] { return playAScene(); },
                                                             [&] { return playAScene(); },
                                                             [&] { return buyAndPlace(); },
                                                             [&] { return buyAndPlace(); },
                                                             [&] { return backgroundAndReturn(); },
                                                             [&] { return restartRoot(), "restart"; },
                                                             [&] { return aDayLater(); },
                                                             [&] { return runFor(3000), "idle"; },
                                                             [&] { return openTheQuestLog(); },
                                                             [&] { return visitAFriend(); },
                                                             [&] { return buyGold(); },
                                                             [&] { return expandLand(); },
                                                             [&] { return buyRoses(); }};
        return pick(choices)();
    }

    // Game calls on their way, and platform requests the connection-lost screen has sent again: its
    // lost face stays up while such a request is out, and Retry sends nothing then.
    static bool callsOnTheirWay() {
        if (qlm::services::DatabaseService::exists() &&
            qlm::services::DatabaseService::instance().pendingCalls() > 0)
            return true;
        auto screen = qlm::popups::ConnectionLostPopup::current();
        return screen && screen->attemptsOnTheirWay() > 0;
    }
    std::string answerConnectionLost() {
        auto screen = qlm::popups::ConnectionLostPopup::current();
        ++summary.notices["connection lost"];
        // The screen counts down before it offers its button, and closes once what it waits for comes.
        runUntil(
            [&] {
                return !screen || screen->closed() ||
                       (screen->retryBtn() && screen->retryBtn()->asset()->visible());
            },
            1500);
        if (screen && screen->closed()) return "wait for the connection to come back";
        // While an attempt is on its way the screen's Retry sends nothing again: the player waits
        // for that attempt's answer or fault, which comes within the links' time limit.
        if (screen && callsOnTheirWay()) {
            runUntil([&] { return screen->closed() || !callsOnTheirWay(); }, 1500);
            return screen->closed() ? "wait for the connection to come back"
                                    : "wait for the calls on their way";
        }
        if (_trace && screen)
            std::cout << "[player] the connection-lost screen follows " << screen->trackedDBOperations()
                      << " game calls and " << screen->trackedPlatformOperations() << " platform requests"
                      << std::endl;
        if (screen && screen->retryBtn() && tapOn(screen->retryBtn()->asset().get(), "retry"))
            return "retry after a lost connection";
        runFor(1000);
        return "wait on the connection-lost screen";
    }

    // A notice or popup: the player answers it with a button it shows.
    std::string answerPopup() {
        auto* p = popup();
        std::string name = typeid(*p).name();
        runFor(600);  // the popup's entrance
        if (popup() != p) return "wait";
        if (auto* first = dynamic_cast<qlm::popups::FirstTimeSelectionPopup*>(p)) {
            if (tapOn(first->playBtn()->asset().get(), "the prompt's play button")) {
                _reloaded = true;
                _newcomer = true;
            }
            return "play from the prompt";
        }
        if (auto* talk = dynamic_cast<qlm::popups::QuestConversationPopup*>(p)) {
            auto* next = talk->nextBtn() && talk->nextBtn()->asset()->visible()
                             ? talk->nextBtn()->asset().get()
                             : talk->closeBtn()->asset().get();
            tapOn(next, "the conversation's button");
            return "read a conversation";
        }
        // A quest's details: a task's Go, the quest's way to its scene, or the close button.
        if (auto* details = dynamic_cast<qlm::popups::QuestDetailsPopup*>(p)) {
            std::vector<qlm::ui::QLMButton*> gos;
            for (const auto& row : details->rows())
                if (auto* go = row->goBtn();
                    go && go->asset() && go->asset()->visible() && go->asset()->stage())
                    gos.push_back(go);
            if (!gos.empty() && chance(0.7) && tapOn(pick(gos)->asset().get(), "a task's Go")) {
                runUntil([&] { return popup() != details; }, 600);
                return "go to a quest's scene";
            }
            if (details->closeBtn() && tapOn(details->closeBtn()->asset().get(), "the quest details' close"))
                return "close a quest's details";
        }
        if (auto* log = dynamic_cast<qlm::popups::QuestListPopup*>(p))
            if (log->closeBtn() && tapOn(log->closeBtn()->asset().get(), "the quest log's close button"))
                return "close the quest log";
        // The offers of the social network: a device player says no.
        if (auto* offer = dynamic_cast<qlm::popups::FacebookUpsell*>(p))
            if (offer->closeBtn() && tapOn(offer->closeBtn()->asset().get(), "the social offer's close"))
                return "decline the social network";
        if (auto* offer = dynamic_cast<qlm::popups::FacebookUpsellPopup*>(p))
            if (offer->closeBtn() && tapOn(offer->closeBtn()->asset().get(), "the social upsell's close"))
                return "decline the social network";
        ++summary.notices[shortName(name)];
        // The loading-error notice has no control: the game stops there until it is started again.
        if (dynamic_cast<qlm::popups::LoadingErrorPopup*>(p)) {
            runFor(1000);
            restartRoot();
            return "restart after a loading error";
        }
        // A question's own button last: the purchase notice's one button is its "BuyBtn".
        for (const char* button : {"claim_btn", "ContinueBtn", "closeBtn", "CloseBtn", "close_btn", "okBtn",
                                   "ok_btn", "continueBtn", "continue_btn", "retryBtn", "retry_btn",
                                   "reloadBtn", "exitBtn", "btnClose", "BuyBtn"})
            if (auto* b = findNamed(p->asset().get(), button))
                if (tapOn(b, shortName(name) + "'s " + button)) return "answer a popup";
        if (auto* bar = qlm::ui::QLMPopupManager::instance().currentTopBar())
            if (bar->closeBtn && tapOn(bar->closeBtn->asset().get(), "the top bar's close button"))
                return "answer a popup";
        finding("no button to tap on " + shortName(name));
        p->close();
        return "close a popup without a tap";
    }
    static std::string shortName(const std::string& mangled) {
        std::string out;
        for (char c : mangled)
            if (std::isalpha(static_cast<unsigned char>(c))) out += c;
        auto at = out.rfind("popups");
        return at == std::string::npos ? out : out.substr(at + 6);
    }

    // From the town: the realms map, an open scene on it, its entry screen, play.
    std::string playAScene() {
        auto* realms = _root->isoHUD()->bottom()->realmBtn()->realmsBtn();
        auto* map = openByTap<qlm::popups::RealmsMapPopup>(realms->asset().get(), "the realms button", 1000);
        if (!map) return "open the map";
        std::vector<qlm::popups::components::MapSceneButton*> open;
        for (const auto& section : map->content()->sections())
            for (const auto& b : section->buttons())
                if (!b->locked() && b->asset() && b->asset()->stage()) {
                    rt::Rect r = b->asset()->getBounds(&stage);
                    if (r.x >= 0 && r.y >= 0 && r.x + r.width <= stage.stageWidth() &&
                        r.y + r.height <= stage.stageHeight())
                        open.push_back(b.get());
                }
        if (open.empty()) return "open the map";
        if (!tapOn(pick(open)->asset().get(), "a scene on the map")) return "open the map";
        if (!runUntil([&] { return current<qlm::hog::HOGEntryScreen>() != nullptr; }, 1500))
            return "tap a scene";
        runFor(1000);
        auto* entry = current<qlm::hog::HOGEntryScreen>();
        if (!entry) return "tap a scene";
        tapOn(entry->playButton()->asset().get(), "the entry screen's play button");
        runUntil([&] { return inScene() || (popup() && popup() != entry); }, REST_FRAMES);
        return "start a scene";
    }

    // In a scene: its objects tapped, each on one of its own pixels, until the results open. An
    // object tapped stays on the list only while its flight is in the air.
    std::string findObjects() {
        // The server takes no completion sooner after the start than a play lasts.
        moveTheServersClock(2000);
        std::vector<std::string> found;
        auto sub = _root->hogController()->hog()->addEventListener(
            tarnwick::hog::HiddenObjectEvent::OBJECT_FOUND, [&found](rt::Event& e) {
                if (auto* o = static_cast<tarnwick::hog::HiddenObjectEvent&>(e).hiddenObject())
                    found.push_back(o->textureName());
            });
        auto tapped = findEveryObjectByTaps({}, {}, [&] { return !inScene() || popup(); });
        for (const auto& name : tapped)
            if (std::find(found.begin(), found.end(), name) == found.end())
                finding("the tap on a pixel of " + name + " found nothing");
        if (!current<qlm::hog::HOGResultsScreen>()) {
            // Once every flight has landed.
            runUntil(
                [&] {
                    auto* c = _root->hogController();
                    return !c || !c->hud() || c->hud()->numAnimations() == 0 || popup();
                },
                150);
            if (inScene() && !popup()) {
                ++summary.checks["found objects leave the list"];
                std::string left;
                for (auto* o : _root->hogController()->hog()->gameMode()->scene()->activeObjects())
                    if (std::find(found.begin(), found.end(), o->textureName()) != found.end())
                        left += " " + o->textureName();
                EXPECT_EQ(left, "") << "step " << _stepNo << ": found and still on the list:" << left;
            }
            return "find objects";
        }
        auto* results = current<qlm::hog::HOGResultsScreen>();
        runUntil([&] { return results->revealed(); }, 3000);
        auto* bar = qlm::ui::QLMPopupManager::instance().currentTopBar();
        if (bar && bar->closeBtn) tapOn(bar->closeBtn->asset().get(), "the results' close button");
        return "find objects and close the results";
    }

    // From the town: the shop, an oak tree, dragged onto a free cell of the starting land, Done.
    // The server must have charged for what it placed, once.
    std::string buyAndPlace() {
        auto* shop = openByTap<qlm::popups::ShopPopup>(_root->isoHUD()->bottom()->shopBtn()->asset().get(),
                                                       "the shop button");
        if (!shop) return "open the shop";
        tapOn(shop->menu()->button("decoration")->asset().get(), "the shop's decorations");
        runFor(300);
        auto* panel = shop->getAnimPanelForIso("oakTree");
        if (!panel || !panel->placeBtn()) return "look in the shop";
        double userId = user().userId;
        auto before = serverRecord(userId);
        if (!before || !tapOn(panel->placeBtn()->asset().get(), "the oak tree's place button"))
            return "look in the shop";
        if (!runUntil([&] { return current<qlm::popups::ShopPopup>() == nullptr; }, 600))
            return "look in the shop";
        runFor(600);
        auto& engine = *_root->isoGame()->isoEngine();
        if (!engine.placementController() || !engine.placementController()->inPlacement())
            return "take from the shop";
        panToTheStartingLand();
        if (!dragTheGhostToAFreeCell()) return "find no free cell";
        auto done = _root->isoHUD()->buildHUDBottom()->getButton("doneBtn");
        tapOn(done.get(), "the build bar's Done");
        runFor(600);
        // Once the link has nothing in flight, the server's gold went down by the price of each
        // tree it placed, and by nothing else.
        auto& link = qlm::services::DatabaseService::instance();
        runUntil([&] { return link.pendingCalls() == 0 && link.scheduledRetries() == 0; }, REST_FRAMES);
        if (link.pendingCalls() == 0 && serverUp()) {
            auto after = serverRecord(userId);
            if (after) {
                int trees = countTiles(*after, "oakTree") - countTiles(*before, "oakTree");
                ++summary.checks["charged once"];
                EXPECT_EQ(before->gameCurrency - after->gameCurrency, 50 * trees)
                    << "step " << _stepNo << ": the server charged "
                    << before->gameCurrency - after->gameCurrency << " gold for " << trees << " trees placed";
                EXPECT_LE(trees, 1) << "step " << _stepNo << ": one purchase placed " << trees << " trees";
            }
        }
        engine.setSelection(nullptr);
        return "buy and place";
    }

    // From the town: the gold list from the plus by the gold, its cheapest offer that shows bought
    // with roses and confirmed. Once the link has nothing in flight, the server holds the roses paid
    // and the gold bought once, or neither.
    std::string buyGold() {
        auto* plus = _root->isoHUD()->topLeft()->addGoldBtn();
        auto* list = plus ? openByTap<qlm::popups::BuyGoldPopup>(plus->asset().get(), "the plus by the gold")
                          : nullptr;
        if (!list) return "open the gold list";
        const qlm::popups::components::PurchasePanel* offer = nullptr;
        for (const auto* panel : list->panels())
            if (panel->button() && panel->button()->asset() && panel->button()->asset()->stage()) {
                offer = panel;
                break;
            }
        if (!offer) return "look at the gold list";
        double userId = user().userId;
        auto before = serverRecord(userId);
        int price = qlm::popups::SaleConfirmPopup::shownPrice(offer->item());
        int amount = offer->item().valueAsInt();
        std::string item = offer->item().internalId;
        if (!before || !tapOn(offer->button()->asset().get(), "a gold offer's buy button"))
            return "look at the gold list";
        runUntil([&] { return popup() != list; }, 300);
        auto* confirm = dynamic_cast<qlm::popups::SaleConfirmPopup*>(popup());
        if (!confirm) return "look at the gold list";
        runFor(600);
        tapOn(confirm->continueBtn()->asset().get(), "the purchase's confirmation");
        runFor(600);
        auto& link = qlm::services::DatabaseService::instance();
        runUntil([&] { return link.pendingCalls() == 0 && link.scheduledRetries() == 0; }, REST_FRAMES);
        std::string kind = "buy gold";
        if (link.pendingCalls() == 0 && serverUp())
            if (auto after = serverRecord(userId)) {
                ++summary.checks["bought once"];
                int gold = after->gameCurrency - before->gameCurrency;
                int roses = before->premiumCurrency - after->premiumCurrency;
                EXPECT_TRUE((gold == 0 && roses == 0) || (gold == amount && roses == price))
                    << "step " << _stepNo << ": " << item << " (" << amount << " gold for " << price
                    << " roses) left the server " << gold << " gold up and " << roses << " roses down";
                if (gold == 0 && roses == 0) kind = "buy gold, not taken";
            }
        if (current<qlm::popups::BuyGoldPopup>())
            if (auto* bar = qlm::ui::QLMPopupManager::instance().currentTopBar(); bar && bar->closeBtn)
                tapOn(bar->closeBtn->asset().get(), "the gold list's close button");
        return kind;
    }

    // From the town: the gold list, the plus by the roses on its strip, a pack of the rose list and
    // its upsell's continue; the store stand-in sells the pack. Once the store and the link have
    // nothing in flight, the server holds the pack's roses once if the store sold it, else none; a
    // pack sold and not credited yet must be by the end of the run.
    std::string buyRoses() {
        auto* plus = _root->isoHUD()->topLeft()->addGoldBtn();
        auto* gold = plus ? openByTap<qlm::popups::BuyGoldPopup>(plus->asset().get(), "the plus by the gold")
                          : nullptr;
        if (!gold) return "open the gold list";
        auto* bar = qlm::ui::QLMPopupManager::instance().currentTopBar();
        if (!bar || !bar->addRosesBtn) return "look at the gold list";
        // The gold list gives way to the rose list.
        if (!tapOn(bar->addRosesBtn->asset().get(), "the strip's plus by the roses"))
            return "look at the gold list";
        if (!runUntil([&] { return current<qlm::popups::BuyRosePopup>() != nullptr; }, 600)) {
            finding("the strip's plus by the roses opened no rose list");
            return "open the rose list";
        }
        runFor(600);
        auto* list = current<qlm::popups::BuyRosePopup>();
        if (!list) return "open the rose list";
        // The packs in view; the list scrolls to the others.
        std::vector<const qlm::popups::components::PurchasePanel*> offers;
        for (const auto* panel : list->panels())
            if (panel->button() && panel->button()->asset() && panel->button()->asset()->stage()) {
                rt::Rect r = panel->button()->asset()->getBounds(&stage);
                if (r.x >= 0 && r.y >= 0 && r.x + r.width <= stage.stageWidth() &&
                    r.y + r.height <= stage.stageHeight())
                    offers.push_back(panel);
            }
        if (offers.empty()) return "look at the rose list";
        auto* offer = pick(offers);
        double userId = user().userId;
        auto before = serverRecord(userId);
        int amount = offer->item().valueAsInt();
        std::string item = offer->item().internalId;
        int orders = _billing->orders();
        if (!before || !tapOn(offer->button()->asset().get(), "a rose pack's buy button"))
            return "look at the rose list";
        runUntil([&] { return popup() != list; }, 300);
        runFor(600);
        if (auto* upsell = dynamic_cast<qlm::popups::UpsellPopup*>(popup()))
            if (upsell->continueBtn()) tapOn(upsell->continueBtn()->asset().get(), "the upsell's continue");
        auto& link = qlm::services::DatabaseService::instance();
        auto still = [&] {
            return link.pendingCalls() > 0 || link.scheduledRetries() > 0 ||
                   dynamic_cast<qlm::popups::WaitingForPurchasePopup*>(popup()) != nullptr;
        };
        runUntil([&] { return !still(); }, REST_FRAMES);
        std::string kind = "buy roses";
        int sold = _billing->orders() - orders;
        if (!still() && serverUp())
            if (auto after = serverRecord(userId)) {
                ++summary.checks["roses sold credited once"];
                int credited = after->premiumCurrency - before->premiumCurrency;
                EXPECT_LE(sold, 1) << "step " << _stepNo << ": one purchase sold " << sold << " packs";
                EXPECT_TRUE(credited == 0 || (credited == amount && sold == 1))
                    << "step " << _stepNo << ": " << item << " (" << amount << " roses), sold " << sold
                    << " times, left the server " << credited << " roses up";
                if (sold == 0) kind = "buy roses, not sold";
                if (sold == 1 && credited == 0) kind = "buy roses, not credited yet";
            }
        return kind;
    }
    // Every pack the store sold was redeemed on the server (and so given back to the store as used).
    void checkEveryPackSoldWasCredited() {
        if (!_billing) return;
        auto& link = qlm::services::DatabaseService::instance();
        runUntil([&] { return link.pendingCalls() == 0 && link.scheduledRetries() == 0; }, REST_FRAMES);
        ++summary.checks["every pack sold credited"];
        EXPECT_EQ(static_cast<int>(_billing->consumed().size()), _billing->orders())
            << "of the " << _billing->orders() << " packs the store sold, the server credited "
            << _billing->consumed().size();
    }

    // From the town: a cell of the land beside the player's tapped where it shows, then the
    // requirements' expand button, or buy-now and its confirmation when they are not met. Once the
    // link has nothing in flight, the server holds the plot with its price paid once, or neither.
    std::string expandLand() {
        auto& engine = *_root->isoGame()->isoEngine();
        auto* expansion = engine.expansionController();
        if (!expansion) return "look at the land";
        panToTheStartingLand();
        // The cells of plots that may be bought now, each where a tap reaches the town.
        std::vector<rt::Point> cells;
        for (int z = land(-5); z <= land(12); ++z)
            for (int x = land(-5); x <= land(12); ++x) {
                if (!expansion->eligiblePlot({x, z})) continue;
                rt::Point at = cellPoint(x, z);
                if (at.x < 0 || at.y < 0 || at.x >= stage.stageWidth() || at.y >= stage.stageHeight())
                    continue;
                bool town = false;
                for (auto* o = stage.hitTest(at); o && !town; o = o->parent()) town = o == _root->isoLayer();
                if (town) cells.push_back(at);
            }
        if (cells.empty()) return "look at the land";
        double userId = user().userId;
        auto before = serverRecord(userId);
        if (!before) return "look at the land";
        touch.tap(pick(cells));
        if (!runUntil([&] { return current<qlm::popups::ExpansionRequirementsPopup>() || popup(); }, 300))
            return "tap the land";
        auto* offer = current<qlm::popups::ExpansionRequirementsPopup>();
        if (!offer) return "tap the land";
        runFor(600);
        auto needs = offer->requirements();
        bool forRoses = false;
        auto* expand = offer->expandButton();
        if (expand && expand->asset() && expand->asset()->visible()) {
            if (!tapOn(expand->asset().get(), "the expansion's expand button"))
                return "look at the expansion";
        } else if (auto* now = offer->buyNowButton(); now && now->asset() && now->asset()->visible()) {
            if (!tapOn(now->asset().get(), "the expansion's buy-now button")) return "look at the expansion";
            runFor(600);
            auto* confirm = dynamic_cast<qlm::popups::SaleConfirmPopup*>(popup());
            if (!confirm) return "look at the expansion";
            tapOn(confirm->continueBtn()->asset().get(), "the expansion's confirmation");
            forRoses = true;
        } else {
            return "look at the expansion";
        }
        runFor(600);
        auto& link = qlm::services::DatabaseService::instance();
        runUntil([&] { return link.pendingCalls() == 0 && link.scheduledRetries() == 0; }, REST_FRAMES);
        std::string kind = forRoses ? "expand land for roses" : "expand land";
        if (link.pendingCalls() == 0 && serverUp())
            if (auto after = serverRecord(userId)) {
                ++summary.checks["land bought once"];
                int plots = static_cast<int>(after->expansionTiles.size() - before->expansionTiles.size());
                int gold = before->gameCurrency - after->gameCurrency;
                int roses = before->premiumCurrency - after->premiumCurrency;
                EXPECT_TRUE(plots == 0 || plots == 1)
                    << "step " << _stepNo << ": one expansion bought " << plots << " plots";
                if (plots == 0) {
                    EXPECT_EQ(std::make_pair(gold, roses), std::make_pair(0, 0))
                        << "step " << _stepNo << ": an expansion not taken left the server " << gold
                        << " gold and " << roses << " roses down";
                    kind += ", not taken";
                } else if (forRoses) {
                    EXPECT_EQ(std::make_pair(gold, roses), std::make_pair(0, needs.roses))
                        << "step " << _stepNo << ": the plot bought for " << needs.roses << " roses";
                } else {
                    EXPECT_EQ(std::make_pair(gold, roses), std::make_pair(needs.coins, 0))
                        << "step " << _stepNo << ": the plot bought for " << needs.coins << " gold";
                }
            }
        return kind;
    }

    // From the town: the quest book, then a quest's reward claimed when one is due, else a quest's
    // details opened.
    std::string openTheQuestLog() {
        auto* log = openByTap<qlm::popups::QuestListPopup>(
            _root->isoHUD()->topLeft()->questBtn()->asset().get(), "the quest book");
        if (!log) return "open the quest log";
        std::vector<qlm::popups::QuestListTile*> due, open;
        for (const auto& row : log->rows()) {
            auto* reward = row->rewardButton();
            if (reward && reward->asset() && reward->asset()->visible() && reward->asset()->stage())
                due.push_back(row.get());
            else if (row->questAction().enabled() && row->questRollover())
                open.push_back(row.get());
        }
        if (!due.empty()) {
            tapOn(pick(due)->rewardButton()->asset().get(), "a quest's reward button");
            runFor(600);
            return "claim a quest";
        }
        if (!open.empty() && chance(0.5)) {
            tapOn(pick(open)->questRollover()->asset().get(), "a quest's row");
            runFor(800);
            return "read a quest";
        }
        tapOn(log->closeBtn()->asset().get(), "the quest log's close button");
        return "look at the quests";
    }

    // From the town: the friends screen, the first friend's town visited.
    std::string visitAFriend() {
        auto* friends = openByTap<qlm::popups::FriendsPopup>(
            _root->isoHUD()->bottom()->friendsBtn()->asset().get(), "the friends button");
        if (!friends) return "open the friends";
        auto panels = friends->friendPanels();
        if (panels.empty() || !panels.front()->visitButton()) return "look at the friends";
        tapOn(panels.front()->visitButton()->asset().get(), "a friend's visit button");
        runUntil([&] { return _root->isoGame()->curNeighbor().has_value() || popup() != friends; }, 1500);
        return "visit a friend";
    }

    std::string backgroundAndReturn() {
        _device.deactivate();
        runFor(std::uniform_int_distribution<int>(1, 20)(_choice) * 1000.0);
        _device.activate();
        runUntil([&] { return stage.renderingEnabled() && !stage.surfaceHidden(); }, 600);
        return "background and return";
    }

    // The server's clock a day on and the client started again: the daily reward is due.
    std::string aDayLater() {
        if (!serverUp()) return "idle";
        moveTheServersClock(24.0 * 3600 * 1000);
        restartRoot();
        return "a day later";
    }

    // ---- the record

    qlm::model::User& user() {
        return *qlm::model::UserManager::instance().user();
    }
    std::optional<qlm::persist::RemoteUser> serverRecord(double userId) {
        if (!serverUp()) return std::nullopt;
        rt::Value v = control("userState", {userId});
        if (!v.isObject()) return std::nullopt;
        qlm::persist::registerRecordAliases();
        return rt::fromValue<qlm::persist::RemoteUser>(v);
    }
    static int countTiles(const qlm::persist::RemoteUser& u, const std::string& id) {
        return static_cast<int>(std::count_if(u.townTiles.begin(), u.townTiles.end(), [&](const auto& t) {
            return t.isoTile && t.isoTile->item && t.isoTile->item->internalId == id;
        }));
    }
    using TileKey = std::tuple<std::string, int, int>;
    static std::vector<TileKey> tiles(const std::vector<qlm::persist::UserTownTile>& list) {
        std::vector<TileKey> out;
        for (const auto& t : list)
            out.emplace_back(t.isoTile && t.isoTile->item ? t.isoTile->item->internalId : "?", t.x, t.z);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::map<std::string, int> satchel(const std::vector<qlm::persist::UserItem>& items) {
        std::map<std::string, int> out;
        for (const auto& e : items)
            if (e.item && e.quantity != 0) out[e.item->internalId] += e.quantity;
        return out;
    }
    // After a sign-in brought the town, the client's picture of the player is the server's record.
    void checkAfterReload() {
        if (!_reloaded || !inTheTown() || popup()) return;
        auto& link = qlm::services::DatabaseService::instance();
        if (!runUntil([&] { return link.pendingCalls() == 0 && link.scheduledRetries() == 0; }, REST_FRAMES))
            return;
        auto record = serverRecord(user().userId);
        if (!record) return;
        _reloaded = false;
        ++summary.checks["record after reload"];
        auto& u = user();
        SCOPED_TRACE("step " + std::to_string(_stepNo) + ", after a reload");
        EXPECT_EQ(u.gameCurrency, record->gameCurrency) << "gold";
        EXPECT_EQ(u.premiumCurrency, record->premiumCurrency) << "roses";
        // The server's clock is the wall clock and the client's the manual one: a recharge of ink can
        // fall between the login and this read.
        EXPECT_LE(std::abs(u.energy() - record->energy), 1)
            << "ink: the client holds " << u.energy() << ", the server " << record->energy;
        if (u.energy() != record->energy) ++summary.checks["ink a recharge apart"];
        EXPECT_EQ(u.xp, record->xp) << "experience";
        EXPECT_EQ(satchel(u.items), satchel(record->items)) << "items";
        EXPECT_EQ(tiles(u.townTiles), tiles(record->townTiles)) << "town tiles";
        auto quests = record->completedQuests;
        std::sort(quests.begin(), quests.end());
        std::vector<std::string> done;
        if (auto* engine = _root->questEngine())
            for (const auto& q : quests)
                if (auto* quest = engine->getQuestByID(q); quest && quest->completed()) done.push_back(q);
        EXPECT_EQ(done, quests) << "quests the server holds completed that the client does not";
    }

    // ---- the server

    bool serverUp() const {
        return _server && _server->running() && !_serverDown;
    }
    void checkServerRuns() {
        if (!_server || _serverDown) return;
        ++summary.checks["server runs"];
        std::ifstream stat("/proc/" + std::to_string(_server->pid()) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;
        ASSERT_TRUE(stat && state != "Z") << "step " << _stepNo << ": quillmere-server is gone";
        ASSERT_TRUE(serverAnswers()) << "step " << _stepNo << ": quillmere-server runs but does not answer";
    }
    bool serverAnswers() const {
        return _server && plainRequest(_server->baseUrl(), "GET", "/control/files").ok();
    }
    void serverRules(const std::vector<std::string>& rules) {
        if (serverUp()) serverFaults(rules);
    }
    // Every versioned file of the compiled content, as the content server serves it.
    std::vector<std::string> contentPaths() {
        auto map = nlohmann::json::parse(readBytes(_content / "asset_map.json"));
        std::vector<std::string> out{"/asset_map.json"};
        for (auto& [k, v] : map.items())
            if (v.is_string()) out.push_back("/" + v.get<std::string>());
        return out;
    }
    void stopServer() {
        _port = _server->port();
        _server->stop();
        _serverDown = true;
    }
    // The server's clock moved on for every player; a server started again is moved as far, since
    // its clock starts from the wall clock.
    void moveTheServersClock(double ms) {
        control("advanceClock", {ms});
        _serverClockAheadMs += ms;
    }
    void startServerAgain() {
        _server = qlmtest::startServer([&] {
            auto args = serverArgs();
            args.insert(args.end(), {"--port", std::to_string(_port)});
            return qlmtest::serverOptions(binaryDir() + "/server/quillmere-server", args);
        }());
        ASSERT_TRUE(_port == 0 || _server->port() == _port) << "the server came back on another port";
        _serverDown = false;
        if (_serverClockAheadMs != 0) control("advanceClock", {_serverClockAheadMs});
    }

    // ---- the fault schedule

    // Before a step: the faults of the steps before taken back when their time is up, and at times
    // a new one.
    void scheduleFault() {
        if (_faultSteps > 0 && --_faultSteps == 0) endFaults();
        if (_faultSteps > 0 || _stepNo < 2) return;
        if (!std::bernoulli_distribution(0.4)(_schedule)) return;
        static const std::vector<std::string> ops = {
            "startScene",  "completeScene", "buyAndPlaceTownTile", "login",
            "getSettings", "completeQuest", "getCurrentTime",      "collectConsecutiveReward"};
        static const std::vector<std::string> kinds = {"lose",      "delay:4000",   "close",         "empty",
                                                       "error:503", "content down", "server restart"};
        std::string kind = kinds[std::uniform_int_distribution<size_t>(0, kinds.size() - 1)(_schedule)];
        std::string op = ops[std::uniform_int_distribution<size_t>(0, ops.size() - 1)(_schedule)];
        int count = std::uniform_int_distribution<int>(1, 3)(_schedule);
        ++summary.faults[kind];
        if (_trace)
            std::cout << "[player] fault before step " << _stepNo << ": " << kind << " " << op << std::endl;
        if (kind == "content down") {
            std::vector<std::string> rules;
            for (const auto& path : contentPaths()) rules.push_back(path + "=close");
            ASSERT_NO_FATAL_FAILURE(serverRules(rules));
            _faultSteps = count;
        } else if (kind == "server restart") {
            stopServer();
            runFor(std::uniform_int_distribution<int>(1, 8)(_schedule) * 1000.0);
            ASSERT_NO_FATAL_FAILURE(startServerAgain());
        } else {
            ASSERT_NO_FATAL_FAILURE(serverRules({op + "=" + kind + "*" + std::to_string(count)}));
            _faultSteps = 2;
        }
    }
    void endFaults() {
        _faultSteps = 0;
        if (_serverDown) startServerAgain();
        serverRules({});
    }

    static inline const bool _trace = std::getenv("QLM_SCRIPTED_TRACE") != nullptr;
    ScriptedPlayerSummary summary;
    std::mt19937 _choice, _schedule;
    std::chrono::steady_clock::time_point _began = std::chrono::steady_clock::now();
    int _stepNo = 0, _faultSteps = 0, _port = 0;
    double _serverClockAheadMs = 0;
    bool _reloaded = false, _newcomer = false, _serverDown = false;
    std::weak_ptr<Popup> _lastPopup;
    int _samePopupSteps = 0, _enterButtonSteps = 0;
};

}  // namespace qlmtest
