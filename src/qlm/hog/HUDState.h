// The scene HUD's state without its art: the six object slots and the groups they stand for, the
// score count-up of the 20 ms score timer, the combo bar's frame and drain sound, what a change of
// the shown combo value does, and the scales of the two strips by screen width. The HUD applies
// what these give to its movies and texts.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "com/tarnwick/hog/IHiddenObjectDisplay.h"

namespace tarnwick::hog {
class HiddenObject;
class HiddenObjectGroup;
}  // namespace tarnwick::hog

namespace qlm::hog {

class HUDSlots {
public:
    static constexpr int COUNT = 6;

    // The slot text of a group: its name, and " x " with the objects not yet found when over one.
    static std::string getGroupText(const tarnwick::hog::HiddenObjectGroup* group);

    // Slot i stands for groups[i] and shows its text; slots beyond the groups are empty.
    void initialize(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups);
    void updateSlot(int index, tarnwick::hog::HiddenObjectGroup* group);

    struct Swap {
        int slot;
        tarnwick::hog::HiddenObjectGroup* group;
        std::string text;  // the new group's text as the swap began
    };
    // A swap's refresh over slots 0 to count - 1: a slot whose group is in `keep`, or that stands
    // for no group, is left alone; every other takes the next new group, until the new groups run
    // out (the slots beyond keep what they show). The slot's group changes at once; its text when
    // the fade ends (`finishSwap`).
    std::vector<Swap> refresh(const std::vector<tarnwick::hog::HiddenObjectGroup*>& groups, int count,
                              const tarnwick::hog::GroupSet& keep);
    // The end of a slot's fade: the text of the group it stands for then, or nothing.
    void finishSwap(int slot);

    // What a landing does to the slot of the found object's group (none: the group stands in no
    // slot). A complete group with no other flight of it in the air hands its slot to the next group
    // (shutter "HOG_SHUTTER_SLIDE") or empties it ("HOG_SHUTTER_DONE"); otherwise the slot keeps its
    // group and its text counts the objects not yet found.
    struct Landing {
        int slot = -1;
        std::string closingText;
        std::string sound;
    };
    Landing land(tarnwick::hog::HiddenObjectGroup* group, tarnwick::hog::HiddenObjectGroup* next,
                 bool otherFlightOfGroup);

    // The magnifier's choice: an unfound object of a slotted, incomplete group, or none (nothing is
    // then spent). `pick` chooses among the candidates by index.
    tarnwick::hog::HiddenObject* magnifierTarget(const std::function<std::size_t(std::size_t)>& pick) const;

    int slotOf(const tarnwick::hog::HiddenObjectGroup* group) const;
    tarnwick::hog::HiddenObjectGroup* item(int slot) const { return _items.at(slot); }
    const std::string& text(int slot) const { return _texts.at(slot); }
    void setText(int slot, std::string text) { _texts.at(slot) = std::move(text); }

private:
    std::array<tarnwick::hog::HiddenObjectGroup*, COUNT> _items{};
    std::array<std::string, COUNT> _texts;
};

// The flights in the air, in the order they began; the groups they concern stay in their slots at
// a swap.
class FlightList {
public:
    struct Flight {
        tarnwick::hog::HiddenObject* object = nullptr;
        tarnwick::hog::HiddenObjectGroup* group = nullptr;
        tarnwick::hog::HiddenObjectGroup* next = nullptr;
    };
    int begin(const Flight& flight);
    // Takes the flight out of the air; none when it is not there.
    std::optional<Flight> land(int id);
    bool carries(const tarnwick::hog::HiddenObjectGroup* group) const;
    // The flights bringing `carried` in bring `next` instead.
    void handOn(const tarnwick::hog::HiddenObjectGroup* carried, tarnwick::hog::HiddenObjectGroup* next);
    tarnwick::hog::GroupSet locked() const;
    std::size_t inAir() const { return _flights.size(); }
    void clear() { _flights.clear(); }

private:
    std::vector<std::pair<int, Flight>> _flights;
    int _nextId = 1;
};

// The shown score counting up to the play's score: 51 ticks from a retarget, at most the target.
class ScoreCountUp {
public:
    static constexpr int STEPS = 50;
    void retarget(int target);
    // One tick of the score timer; the text to write, or none while idle.
    std::optional<std::string> tick(int target);
    int shown() const { return _shown; }
    int increment() const { return _increment; }

private:
    int _shown = 0;
    int _increment = 0;
    int _timeToRun = 0;
};

// The combo bar: frame 0 full, the last frame empty; it refills over the first tenth of the timer
// from the fullness it had when the shown combo changed, then drains.
class ComboBar {
public:
    static constexpr double DEFILL_RATIO = 0.1;
    struct Tick {
        int frame;
        bool drainSound;  // the drain sound plays once per shown combo value
    };
    Tick update(double ratio, int frameCount);
    // The shown combo value changed: the drain sound may play again, and the refill starts from the
    // bar's fullness now.
    void comboChanged();
    double startFillRatio() const { return _startFillRatio; }

private:
    double _startFillRatio = 0;
    double _lastRatio = 0;
    bool _soundTrigger = false;
};

// What the combo text does when the shown value goes from one value to another.
struct ComboTextChange {
    bool changes = false;
    std::string text;    // the text set at once ("" when it drops)
    bool popIn = false;  // count 1: from scale 0, the glow fades in
    bool drop = false;   // count 0 or less: bars hidden, text drops, glow out, end sound
    bool startSound = false;
    std::string bar;  // "ComboBar_Yellow", "ComboBar_Orange", "ComboBar_Red" or ""
    bool pulse = false;

    static ComboTextChange between(int shown, int count);
};

// Pauses of the play come from several places (the leave prompt, a purchase, the background) and
// may overlap: each pause counts, and only the resume that brings the count back to 0 resumes.
class PauseCount {
public:
    // True for the pause that starts a paused span.
    bool pause() { return ++_depth == 1; }
    // True for the resume that ends it; a resume with no pause open does nothing.
    bool resume() { return _depth > 0 && --_depth == 0; }
    int depth() const { return _depth; }

private:
    int _depth = 0;
};

struct StripScales {
    double topX, topY, bottomX, bottomY;
    static StripScales forStage(double width, double uiScale);
};

}  // namespace qlm::hog
