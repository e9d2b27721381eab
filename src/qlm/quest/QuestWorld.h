// What the game's quests need of the rest of the game: the scripts, the player's town, scenes
// and figures, the reward and the server call of a claim, the landmark register and the share.
// The game root provides one; tests use a double.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "runtime/amf/Value.h"
#include "runtime/events/EventDispatcher.h"

namespace qlm::quest {

class IQuestWorld {
public:
    virtual ~IQuestWorld() = default;

    // Loaded XML assets (the chapter scripts, "SHARE_TEXT_XML"); none when not loaded.
    virtual const pugi::xml_document* xmlAsset(const std::string& key) = 0;
    virtual int numChapters() = 0;

    // The town-object catalogue and the player's town.
    virtual bool isKnownObjectType(const std::string& typeId) = 0;
    virtual bool isBeacon(const std::string& typeId) = 0;
    virtual int builtObjectCount(const std::string& typeId) = 0;
    virtual int placedObjectCount(const std::string& typeId) = 0;

    // Scenes: the mastery level of a scene by name, the chapter of a scene (0 when unknown), the
    // standard scenes of a chapter.
    virtual bool isKnownScene(const std::string& sceneName) = 0;
    virtual int sceneMasteryLevel(const std::string& sceneName) = 0;
    virtual int sceneChapter(const std::string& sceneName) = 0;
    virtual std::vector<std::string> standardScenesOfChapter(int chapter) = 0;

    // The player-state manager's own events (gold, appeal, login days) and figures.
    virtual rt::EventDispatcher& playerEvents() = 0;
    virtual double gold() = 0;
    virtual double maxAppeal() = 0;
    virtual int consecutiveDays() = 0;
    virtual std::vector<std::string> boughtQuestActions() = 0;
    virtual std::vector<std::string> completedQuestsAtLoginTime() = 0;

    // A quest's reward on the local model (kinds "xp", "money", "item"; "iso" changes nothing).
    virtual void grantReward(const std::string& type, const std::string& value,
                             const std::string& quantity) = 0;
    // "completeQuest": the answer's error text ("NONE" on success) and its `data2`.
    using CompleteQuestAnswer = std::function<void(const std::string& error, const rt::Value& data2)>;
    virtual void completeQuest(const std::string& questId, CompleteQuestAnswer answer) = 0;
    virtual void addStaffingRequirement(const rt::Value& requirement) = 0;
    virtual void unlockLandmark(const std::string& typeId) = 0;
    virtual void track(const std::string& category, const std::string& action, const std::string& label) = 0;

    // The chapter share: the player's social id (empty when none) and name, the feed post, and the
    // request to sign in first.
    virtual std::string socialId() = 0;
    virtual std::string displayName() = 0;
    virtual void requestSocialLogin() = 0;
    virtual void publishFeed(const std::string& title, const std::string& message,
                             const std::string& picture) = 0;
    virtual std::string iconImageUrl(const std::string& image) = 0;
    virtual void trackShare(int chapter) = 0;

    // Milliseconds on the game's clock.
    virtual double nowMs() = 0;
};

}  // namespace qlm::quest
