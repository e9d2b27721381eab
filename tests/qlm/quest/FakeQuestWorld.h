// A quest world for the engine's tests: the sample chapter scripts as the build compiled them, a
// town, scenes and figures set by the case, and a record of the rewards, server calls, unlocks and
// analytics events the quests made. "completeQuest" answers are held until the case releases them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "qlm/quest/QuestWorld.h"
#include "runtime/events/EventDispatcher.h"

namespace qlmtest {

// The overrides read and write the public members below, so a case sets what the engine will ask
// for and afterwards compares what was recorded. The world must outlive the users of its documents
// and player dispatcher, which are handed out as a pointer and a reference into this object.
class FakeQuestWorld : public qlm::quest::IQuestWorld {
public:
    // The parts stay the strings grantReward was given, so expected values are written as text,
    // for example {"money", "200", "0"}. The defaulted equality lets whole reward lists be
    // compared.
    struct Reward {
        std::string type, value, quantity;
        bool operator==(const Reward&) const = default;
    };
    struct PendingCall {
        std::string questId;
        CompleteQuestAnswer answer;
    };

    // The compiled sample content's XML asset of a logical path (the source file when the content
    // was not compiled).
    static std::string contentText(const std::string& logicalPath) {
        namespace fs = std::filesystem;
        fs::path root = fs::path(QLM_BINARY_DIR) / "content";
        // The source file is the fallback. It is replaced only when asset_map.json exists and
        // lists the logical path; the mapped name is then taken relative to the build's content
        // folder.
        fs::path file = fs::path(QLM_SOURCE_DIR) / "content" / logicalPath;
        if (fs::exists(root / "asset_map.json")) {
            std::ifstream in(root / "asset_map.json");
            auto map = nlohmann::json::parse(in);
            if (map.contains(logicalPath)) file = root / map[logicalPath].get<std::string>();
        }
        std::ifstream in(file, std::ios::binary);
        // Reads the bytes unchanged, white space included. A file that cannot be opened gives an
        // empty text rather than an error here.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Loads the sample scripts under their asset keys, and the share texts.
    void loadSampleScripts() {
        for (int n = 1; n <= chapters; ++n) {
            // Chapter numbers are padded to two digits in both the key and the file name: 3 gives
            // CHAPTER_03 and chapter_03.xml, while 10 stays 10.
            std::string two = (n < 10 ? "0" : "") + std::to_string(n);
            setXml("CHAPTER_" + std::string(n < 10 ? "0" : "") + std::to_string(n),
                   contentText("xml/script/chapter_" + two + ".xml"));
        }
        setXml("CHAPTER_XMAS", contentText("xml/script/chapter_xmas.xml"));
        setXml("SHARE_TEXT_XML", contentText("xml/shares.xml"));
    }
    // The map owns each document. Setting a key again destroys the tree held before, and with it
    // what an earlier xmlAsset pointer referred to.
    void setXml(const std::string& key, const std::string& text) {
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_string(text.c_str());
        xml[key] = std::move(doc);
    }

    const pugi::xml_document* xmlAsset(const std::string& key) override {
        auto it = xml.find(key);
        return it == xml.end() ? nullptr : it->second.get();
    }
    int numChapters() override { return chapters; }
    // An empty knownTypes accepts every id. Once a case lists types, only those and the beacons
    // pass, so a beacon need not be entered twice.
    bool isKnownObjectType(const std::string& typeId) override {
        return knownTypes.empty() || knownTypes.count(typeId) > 0 || beacons.count(typeId) > 0;
    }
    bool isBeacon(const std::string& typeId) override { return beacons.count(typeId) > 0; }
    // Indexing the map gives 0 for a type the case never set, so counts need no preparation.
    int builtObjectCount(const std::string& typeId) override { return built[typeId]; }
    int placedObjectCount(const std::string& typeId) override { return placed[typeId]; }
    bool isKnownScene(const std::string& sceneName) override {
        return knownScenes.empty() || knownScenes.count(sceneName) > 0;
    }
    int sceneMasteryLevel(const std::string& sceneName) override { return mastery[sceneName]; }
    int sceneChapter(const std::string& sceneName) override {
        // Chapters are searched in ascending order, so a scene listed in two chapters belongs to
        // the lower one; 0 means no chapter has it.
        for (const auto& [chapter, scenes] : chapterScenes)
            if (std::find(scenes.begin(), scenes.end(), sceneName) != scenes.end()) return chapter;
        return 0;
    }
    std::vector<std::string> standardScenesOfChapter(int chapter) override { return chapterScenes[chapter]; }
    rt::EventDispatcher& playerEvents() override { return player; }
    double gold() override { return goldAmount; }
    double maxAppeal() override { return appeal; }
    int consecutiveDays() override { return days; }
    std::vector<std::string> boughtQuestActions() override { return bought; }
    // Set by the case alone: completeQuest does not add to this list.
    std::vector<std::string> completedQuestsAtLoginTime() override { return serverCompleted; }
    void grantReward(const std::string& type, const std::string& value,
                     const std::string& quantity) override {
        rewards.push_back({type, value, quantity});
    }
    // Records the call and parks the answer. Nothing is answered inside this call, so a case can
    // check the state between a claim and the server's reply.
    void completeQuest(const std::string& questId, CompleteQuestAnswer answer) override {
        calls.push_back(questId);
        pending.push_back({questId, std::move(answer)});
    }
    void addStaffingRequirement(const rt::Value&) override { ++staffingAdded; }
    void unlockLandmark(const std::string& typeId) override { unlocked.push_back(typeId); }
    void track(const std::string& category, const std::string& action, const std::string& label) override {
        tracked.push_back(category + "/" + action + "/" + label);
    }
    std::string socialId() override { return social; }
    std::string displayName() override { return "Ada"; }
    void requestSocialLogin() override { ++socialLoginRequests; }
    void publishFeed(const std::string& title, const std::string& message,
                     const std::string& picture) override {
        feeds.push_back(title + "|" + message + "|" + picture);
    }
    std::string iconImageUrl(const std::string& image) override {
        return "http://static/icons/" + image + ".png";
    }
    void trackShare(int chapter) override {
        tracked.push_back("Social/Social Share/Chapter " + std::to_string(chapter) + " Complete");
    }
    double nowMs() override { return clock; }

    // Answers every held "completeQuest" call with the error text.
    void answerCalls(const std::string& error = "NONE", const rt::Value& data2 = rt::Value::null()) {
        // The held calls are moved out first because an answer may lead to another completeQuest,
        // which would grow the list being walked. This way the new call waits for the next
        // answerCalls.
        auto calls = std::move(pending);
        pending.clear();
        for (auto& call : calls) call.answer(error, data2);
    }

    int chapters = 10;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> xml;
    std::set<std::string> knownTypes, beacons, knownScenes;
    std::map<std::string, int> built, placed, mastery;
    std::map<int, std::vector<std::string>> chapterScenes;
    rt::EventDispatcher player;
    double goldAmount = 0, appeal = 0, clock = 1000;
    int days = 0;
    std::vector<std::string> bought, serverCompleted;
    std::vector<Reward> rewards;
    std::vector<std::string> calls, unlocked, tracked, feeds;
    std::vector<PendingCall> pending;
    int staffingAdded = 0, socialLoginRequests = 0;
    std::string social;
};

}  // namespace qlmtest
