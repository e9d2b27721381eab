// The game's compiled data files as the game server reads them: items and packs, scenes, the level
// table, beacon staffing, land expansions, the quest scripts' task prices and, when the content holds
// it, the town-object file. Each
// file is found through the content's asset map (its plain path when the map has none). A missing
// file gives an empty catalogue; a malformed one throws with the file's name.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qlmserver::game {

struct ItemDef {
    int id = 0;
    std::string internalId, displayName, value, type, description;
    int cost = 0;
    int level = 0;
    bool premium = false;
};

struct PackEntry {
    std::string itemId;
    int quantity = 0;
};

struct SceneDef {
    int id = 0;
    std::string name;
    int chapter = 0, appealCost = 0, premiumCost = 0, energy = 0, findCount = 0, maxPoints = 0;
    int levels[5] = {0, 0, 0, 0, 0};
    bool premium = false;  // listed among the premium scenes
};

struct TownObjectDef {
    std::string tileId;
    int itemId = 0;
    int level = -1;  // the file's level minus one, as the level table counts
    int cost = 0;
    bool premium = false;
    int appeal = 0, xp = 0, seconds = 0, width = 1, depth = 1, friends = 0, lockedCost = 0, skipCost = 0;
    std::vector<std::string> subgroups;
    std::string type = "ISO";
};

struct ExpansionDef {
    int plot = 0;
    int goldCost = 0, roseCost = 0, crownReq = 0, tiles = 0;
    int gemCost = 0;  // sun gems (the item "Deed") beside the gold
};

class GameContent {
public:
    // Reads the files below `contentDir` (none: every catalogue empty).
    explicit GameContent(const std::string& contentDir);

    const ItemDef* item(const std::string& internalId) const;
    const SceneDef* scene(const std::string& name) const;
    const TownObjectDef* townObject(const std::string& tileId) const;
    const std::vector<PackEntry>* pack(const std::string& packId) const;
    // The row at place n of the price list, counted from 1; the last row beyond it; none for an
    // empty list or n below 1.
    const ExpansionDef* expansionRow(int n) const;
    int staffPositions(const std::string& tileId) const;  // 0 for no beacon
    // The item whose cost is the gold price of one staff position of a landmark: "Staff_" and its
    // chapter, the landmark's place in the staffing file counted from 1; empty for no landmark.
    std::string staffItem(const std::string& tileId) const;
    // A task of a quest: its id, its type name, the script's `value` and `object`.
    struct TaskDef {
        std::string id, type, object;
        int value = 0;
    };
    // A quest of the scripts as the server pays it: its triggers, its tasks and its reward.
    struct QuestDef {
        std::vector<std::string> triggers;
        std::vector<TaskDef> tasks;
        std::string rewardType, rewardValue;
        int rewardQuantity = 0;
        // Whether completing it calls the server: every reward but "none" and the empty text.
        bool reported = true;
    };
    const QuestDef* quest(const std::string& questId) const;
    // Whether completing that quest awards the landmark of that type.
    bool questAwardsLandmark(const std::string& questId, const std::string& tileId) const {
        const QuestDef* q = quest(questId);
        return q && q->rewardType == "iso" && q->rewardValue == tileId;
    }
    // The rose price of skipping a quest task (an action of the quest scripts); none for no such task.
    std::optional<int> questActionCost(const std::string& actionId) const;
    // The table level reached with this experience (0 for a new player).
    int levelForXp(int xp) const;
    int startingXp() const { return _levels.empty() ? 0 : _levels.front().second; }

    const std::vector<ItemDef>& items() const { return _items; }
    const std::vector<SceneDef>& scenes() const { return _scenes; }
    std::vector<std::string> packIds() const;

    // The newspaper's banners of xml/marquees.xml, in page order: the picture's served path (its
    // versioned name when the content has one) and the action.
    struct MarqueeDef {
        int id = 0;
        std::string image, action;
    };
    const std::vector<MarqueeDef>& marquees() const { return _marquees; }

    // The sale list the store starts with (xml/sales.xml): item or town object id and sale price.
    const std::vector<std::pair<std::string, int>>& startingSales() const { return _sales; }

    // Adds or replaces a town object (tests, and content without the object file).
    void addTownObject(TownObjectDef def);

private:
    std::vector<ItemDef> _items;
    std::map<std::string, std::vector<PackEntry>> _packs;
    std::vector<SceneDef> _scenes;
    std::map<std::string, TownObjectDef> _objects;
    std::vector<ExpansionDef> _expansions;
    std::map<std::string, int> _staffing;
    std::vector<std::string> _landmarks;       // landmark tiles in chapter order
    std::map<std::string, int> _questActions;  // quest task id -> rose price of skipping it
    std::map<std::string, QuestDef> _quests;
    std::vector<std::pair<int, int>> _levels;  // (level, xp) in file order
    std::vector<MarqueeDef> _marquees;
    std::vector<std::pair<std::string, int>> _sales;
};

}  // namespace qlmserver::game
