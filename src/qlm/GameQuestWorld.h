// The quest engine's view of the running game, as the root gives it: the loaded chapter scripts,
// the town catalogue and the player's town, the scene catalogue and the player's figures, rewards
// on the player model, "completeQuest" through the game link, and the player's social account.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qlm/quest/QuestWorld.h"
#include "runtime/events/LifeToken.h"

namespace qlm {

class GameQuestWorld : public quest::IQuestWorld {
public:
    explicit GameQuestWorld(std::function<double()> nowMs) : _nowMs(std::move(nowMs)) {}
    ~GameQuestWorld() override;

    const pugi::xml_document* xmlAsset(const std::string& key) override;
    int numChapters() override;
    bool isKnownObjectType(const std::string& typeId) override;
    bool isBeacon(const std::string& typeId) override;
    int builtObjectCount(const std::string& typeId) override;
    int placedObjectCount(const std::string& typeId) override;
    bool isKnownScene(const std::string& sceneName) override;
    int sceneMasteryLevel(const std::string& sceneName) override;
    int sceneChapter(const std::string& sceneName) override;
    std::vector<std::string> standardScenesOfChapter(int chapter) override;
    rt::EventDispatcher& playerEvents() override;
    double gold() override;
    double maxAppeal() override;
    int consecutiveDays() override;
    std::vector<std::string> boughtQuestActions() override;
    std::vector<std::string> completedQuestsAtLoginTime() override;
    void grantReward(const std::string& type, const std::string& value, const std::string& quantity) override;
    void completeQuest(const std::string& questId, CompleteQuestAnswer answer) override;
    void addStaffingRequirement(const rt::Value& requirement) override;
    void unlockLandmark(const std::string& typeId) override;
    void track(const std::string& category, const std::string& action, const std::string& label) override;
    std::string socialId() override;
    std::string displayName() override;
    void requestSocialLogin() override;
    void publishFeed(const std::string& title, const std::string& message,
                     const std::string& picture) override;
    std::string iconImageUrl(const std::string& image) override;
    void trackShare(int chapter) override;
    double nowMs() override { return _nowMs ? _nowMs() : 0; }

private:
    int objectCount(const std::string& typeId, bool builtOnly);

    std::function<double()> _nowMs;
    std::map<std::string, std::shared_ptr<const pugi::xml_document>> _documents;
    rt::LifeToken _life;
};

}  // namespace qlm
