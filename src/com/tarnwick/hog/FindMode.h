// The find mode: up to six groups listed at once; each completed group brings a new one in while
// groups remain to be brought in; the play ends when the find count of groups is complete and the
// display has shown the last find.
//
// A refill or a swap draws once. A refill that draws nothing brings no group in: nothing is left to
// bring in, and the play ends when the listed groups not yet complete are found. A swap lists what
// its one draw returned, possibly fewer groups than asked for.
#pragma once

#include <deque>

#include "com/tarnwick/hog/AbstractHOGMode.h"
#include "com/tarnwick/hog/IHiddenObjectDisplay.h"

namespace tarnwick::hog {

class HiddenObjectGroup;

class FindMode : public AbstractHOGMode {
public:
    static constexpr int NUM_LISTED = 6;

    FindMode(std::unique_ptr<HiddenObjectScene> scene, int findCount, IHiddenObjectDisplay* display,
             core::FrameTicker* ticker = nullptr);
    ~FindMode() override;

    void start(const std::optional<std::vector<std::string>>& names = std::nullopt) override;
    // Waits for the display's ANIMATIONS_COMPLETE, then stops the clock and sends GAME_COMPLETE.
    void endGame() override;
    void reset() override;
    void handleObjectClick(HiddenObjectEvent& event) override;
    HiddenObject* getRandomHintObject() override;
    std::vector<HiddenObject*> activeObjects() const override;
    long long getMinScore(int points) const override;
    long long getMaxScore(int points) const override;

    void swapUnfoundItems(const GroupSet& keep);
    void disableItems();
    void enableItems();
    void enableItem(const std::string& textureName);
    void setHiddenObjectScoreMultiplier(int multiplier);
    void removeHiddenObjectScoreMultiplier();

    int numLeft() const { return _numLeft; }
    int numToFind() const { return _numToFind; }
    const std::deque<HiddenObjectGroup*>& waitingGroups() const { return _hiddenObjectGroups; }

    void dispose() override;

protected:
    void activate(HiddenObjectGroup& group);
    void finish(HiddenObject* object);

    int _numToFind;
    int _numLeft;
    std::deque<HiddenObjectGroup*> _hiddenObjectGroups;
    rt::Subscription _displaySub;
};

}  // namespace tarnwick::hog
