// The scene catalogue: every hidden-object scene of the scene file by group ("standard",
// "difference", "versus", "premium", visited in that order) and chapter, with the player's unlock
// state. It watches the player's highest appeal and announces (analytics, root event, queued popup)
// every scene that a rise unlocks. It also keeps the server's blitz scenes and the ids of scenes with
// an accepted challenge.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "com/tarnwick/core/Singleton.h"
#include "qlm/data/Scene.h"
#include "qlm/persist/QLMFriend.h"
#include "runtime/events/LifeToken.h"
#include "runtime/events/Subscription.h"

namespace qlm::data {

class SceneLibrary : public tarnwick::core::Singleton<SceneLibrary> {
public:
    SceneLibrary();
    ~SceneLibrary();
    static SceneLibrary& instance() { return Singleton::instance(); }

    // Reads the scene document once; later calls do nothing until dispose.
    void loadSceneXml(const pugi::xml_node& document);
    bool loaded() const { return _loaded; }

    const Scene* getSceneById(const std::string& id) const;
    const Scene* getSceneByName(const std::string& id) const { return getSceneById(id); }
    std::optional<std::string> getSceneType(const std::string& id) const;
    const std::vector<Scene>* getScenesByType(const std::string& type) const;
    std::vector<Scene> getScenesByChapter(const std::string& type, int chapter) const;
    std::vector<Scene> getUnlockedScenes() const;
    bool isSceneUnlocked(const Scene& scene) const;
    bool isSceneUnlockedById(const std::string& id) const;
    int getScenesUnlocked(int maxAppeal, const std::vector<std::string>& boughtScenes) const;
    const Scene* getNextLockedScene(const std::optional<std::string>& type = std::nullopt) const;
    const Scene* getNextLockedSceneByAppeal(int appeal) const;
    const Scene* getLastAppealUnlockedScene(const std::optional<std::string>& type = std::nullopt) const;
    const Scene* getLastAppealUnlockedSceneForAppeal(int appeal) const;
    int getLatestUnlockedChapter() const;
    int getLatestUnlockedPremiumChapter() const;
    std::vector<Scene> getNewScenes() const;
    pugi::xml_node getChapterDetails(int chapter) const;
    std::optional<persist::QLMFriend> getFriendWithLatestUnlockedScene(const Scene& scene) const;
    static double getMaxScore(int n, double points);

    void retrieveBlitzScenes();
    const Scene* blitzScene() const;
    // A uniformly random blitz scene from the given draw in [0, 1); none when the list is empty.
    const Scene* getRandomBlitzScene(double draw) const;
    const Scene* getRandomBlitzScene() const;
    const std::vector<std::optional<Scene>>& blitzScenes() const { return _blitz; }

    // Marks in memory that the scene's unlock animation has been watched (nothing for an unknown id).
    void markUnlockWatched(const std::string& id);

    void markChallengedScene(const std::string& id);
    bool isSceneMarkedForChallenge(const std::string& id) const;
    void clearChallengedScene(const std::string& id);

    void dispose();

    // The appeal-unlock rule for one rise of the highest appeal (the manager's event calls it).
    void onMaxAppealChange(double oldValue, double newValue);

private:
    void subscribe();
    std::vector<const Scene*> allScenes() const;
    int playerMaxAppeal() const;
    bool playerBought(const std::string& id) const;

    std::map<std::string, std::vector<Scene>> _groups;
    std::vector<std::optional<Scene>> _blitz;
    std::vector<std::string> _challenged;
    bool _loaded = false;
    pugi::xml_document _document;
    rt::Subscription _appealSub;
    // Answers of the game server reach the catalogue only while it lives.
    rt::LifeToken _life;
};

}  // namespace qlm::data
