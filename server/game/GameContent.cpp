/*
 * Reads the XML files of a content directory once, in the constructor, into vectors and maps that
 * the lookups then search. Files turns a logical path into a file on disk through asset_map.json,
 * and one pugixml document is reused for file after file. Lookups by name hand out pointers into
 * those containers, null for an unknown name, so callers borrow the data and never own it. File
 * order carries meaning: item ids, landmark numbers, the level search and the expansion price list
 * all depend on it.
 */
#include "GameContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace qlmserver::game {

namespace fs = std::filesystem;

namespace {

int intAttr(const pugi::xml_node& n, const char* name, int fallback = 0) {
    auto a = n.attribute(name);
    if (!a || !*a.value()) return fallback;
    try {
        // stoi stops at the first character that is no digit, so "12abc" gives 12; "abc" or a
        // number too large for int throws and ends in the fallback.
        return std::stoi(a.value());
    } catch (...) {
        return fallback;
    }
}

// pugixml answers an absent attribute with empty text, so callers cannot tell a missing attribute
// from an empty one.
std::string textAttr(const pugi::xml_node& n, const char* name) {
    return n.attribute(name).value();
}

class Files {
public:
    explicit Files(const std::string& dir) : _dir(dir) {
        if (dir.empty()) return;
        fs::path map = fs::path(dir) / "asset_map.json";
        std::ifstream in(map);
        // A directory without a map is accepted; logical paths are then used as they stand.
        if (!in) return;
        try {
            auto j = nlohmann::json::parse(in);
            for (auto& [k, v] : j.items())
                if (v.is_string()) _map[k] = v.get<std::string>();
        } catch (const std::exception& e) {
            throw std::runtime_error("[GameContent] asset_map.json: " + std::string(e.what()));
        }
    }
    // The parsed file, or an empty document when it is not there.
    bool load(const std::string& path, pugi::xml_document& doc) const {
        // Without this check an empty directory would make the path relative to the working
        // directory.
        if (_dir.empty()) return false;
        auto it = _map.find(path);
        fs::path file = fs::path(_dir) / (it == _map.end() ? path : it->second);
        if (!fs::is_regular_file(file)) return false;
        // load_file discards what the document held before, so one document can serve many files,
        // but nodes of the previous file are invalid from here on.
        auto r = doc.load_file(file.c_str());
        if (!r) throw std::runtime_error("[GameContent] " + path + ": " + r.description());
        return true;
    }
    // The name a logical path is served under.
    std::string served(const std::string& path) const {
        // Only the name is looked up; whether such a file exists is not checked.
        auto it = _map.find(path);
        return it == _map.end() ? path : it->second;
    }

private:
    std::string _dir;
    std::map<std::string, std::string> _map;
};

}  // namespace

GameContent::GameContent(const std::string& contentDir) {
    Files files(contentDir);
    pugi::xml_document doc;
    if (files.load("xml/items.xml", doc)) {
        // An item's id is its place in the file counted from 1, so inserting an Item shifts the
        // ids of those after it.
        int id = 1;
        for (auto n : doc.child("Items").children("Item")) {
            ItemDef d;
            d.id = id++;
            d.internalId = textAttr(n, "internalId");
            d.displayName = textAttr(n, "displayName");
            d.value = textAttr(n, "value");
            d.type = textAttr(n, "type");
            d.description = textAttr(n, "description");
            d.cost = intAttr(n, "cost");
            d.level = intAttr(n, "level");
            // Only the exact text "yes" counts; "Yes" or "true" leaves the item non-premium.
            d.premium = std::string(n.attribute("premium").value()) == "yes";
            _items.push_back(d);
        }
    }
    // There is one Pack element per entry; elements with the same packageId gather into one pack
    // in file order.
    if (files.load("xml/packs.xml", doc))
        for (auto n : doc.child("Packs").children("Pack"))
            _packs[textAttr(n, "packageId")].push_back({textAttr(n, "itemId"), intAttr(n, "quantity")});
    if (files.load("xml/scenes.xml", doc)) {
        for (auto group : doc.child("Scenes").children()) {
            // The name of the group element decides for every scene in the chapters below it.
            bool premium = std::string(group.name()) == "Premium";
            for (auto chapter : group.children("SceneChapter"))
                for (auto n : chapter.children("Scene")) {
                    SceneDef s;
                    s.id = intAttr(n, "id");
                    s.name = textAttr(n, "name");
                    s.chapter = intAttr(n, "chapter");
                    s.appealCost = intAttr(n, "appealCost");
                    s.premiumCost = intAttr(n, "premiumCost");
                    s.energy = intAttr(n, "energy");
                    s.findCount = intAttr(n, "findCount");
                    s.maxPoints = intAttr(n, "maxPoints");
                    for (int i = 0; i < 5; ++i)
                        s.levels[i] = intAttr(n, ("level" + std::to_string(i + 1)).c_str());
                    s.premium = premium;
                    _scenes.push_back(s);
                }
        }
    }
    // The rows are not sorted here, so levelForXp and startingXp rely on the file listing them by
    // rising Xp.
    if (files.load("xml/levels.xml", doc))
        for (auto n : doc.child("Levels").children("Level"))
            _levels.emplace_back(intAttr(n, "Level"), intAttr(n, "Xp"));
    if (files.load("xml/staffing.xml", doc))
        for (auto n : doc.child("Staffing").children("Landmark")) {
            int positions = 0;
            for (auto p = n.child("Position"); p; p = p.next_sibling("Position")) ++positions;
            _staffing[textAttr(n, "tile")] = positions;
            _landmarks.push_back(textAttr(n, "tile"));
        }
    if (files.load("xml/expansions.xml", doc))
        for (auto n : doc.child("Expansions").children("Expansion"))
            _expansions.push_back({intAttr(n, "plot"), intAttr(n, "goldCost"), intAttr(n, "roseCost"),
                                   intAttr(n, "crownReq"), intAttr(n, "tiles"), intAttr(n, "gemCost")});
    // The quest scripts, one per chapter from chapter_01, then the holiday chapter: the rose price
    // of skipping each task, and each quest's triggers and reward.
    auto readScript = [this](const pugi::xml_document& script) {
        for (auto quest : script.child("chapter").children("quest")) {
            QuestDef q;
            std::string list = quest.child("triggers").text().get();
            // Empty pieces are dropped: "a,,b" gives "a" and "b". Spaces around a piece are kept.
            for (size_t start = 0; start < list.size();) {
                size_t comma = list.find(',', start);
                std::string piece =
                    list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!piece.empty()) q.triggers.push_back(piece);
                // The last piece has no comma after it. Going on would add 1 to npos, which wraps
                // to 0 and starts the list again.
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            auto reward = quest.child("reward_type");
            q.rewardType = reward.text().get();
            // A quest without a reward_type element is reported; one whose element is empty or
            // says "none" is not.
            q.reported = !reward || (!q.rewardType.empty() && q.rewardType != "none");
            q.rewardValue = quest.child("reward_value").text().get();
            q.rewardQuantity = quest.child("reward_quantity").text().as_int(0);
            for (auto action : quest.children("action")) {
                // Task ids share one map across all scripts, so a repeated id keeps the cost read
                // last. A missing premiumCost is stored as 0, which questActionCost keeps apart
                // from an unknown task.
                _questActions[textAttr(action, "id")] = action.child("premiumCost").text().as_int(0);
                q.tasks.push_back({textAttr(action, "id"), textAttr(action, "type"),
                                   action.child("object").text().get(),
                                   action.child("value").text().as_int(0)});
            }
            // A quest id met again in a later script replaces the earlier quest, and the holiday
            // chapter is read last.
            _quests[textAttr(quest, "id")] = std::move(q);
        }
    };
    // Reading stops at the first gap: with chapters 01, 02 and 04 present, 04 is not read.
    for (int chapter = 1; chapter < 100; ++chapter) {
        std::string name = std::to_string(chapter);
        if (!files.load("xml/script/chapter_" + std::string(chapter < 10 ? "0" : "") + name + ".xml", doc))
            break;
        readScript(doc);
    }
    if (files.load("xml/script/chapter_xmas.xml", doc)) readScript(doc);
    if (files.load("xml/marquees.xml", doc)) {
        for (auto n : doc.child("Marquees").children("Marquee")) {
            std::string image = textAttr(n, "image");
            if (image.empty()) continue;
            _marquees.push_back({intAttr(n, "id"), files.served(image), textAttr(n, "action")});
        }
    }
    if (files.load("xml/sales.xml", doc))
        for (auto n : doc.child("Sales").children("Sale")) {
            std::string id = textAttr(n, "item");
            int cost = intAttr(n, "cost");
            // A sale lowers a price; it never makes anything free.
            if (!id.empty() && cost > 0) _sales.emplace_back(id, cost);
        }
    if (files.load("xml/iso_objects.xml", doc)) {
        // Town objects count from 10000 in file order, apart from the item ids as long as there
        // are fewer than 10000 items.
        int id = 10000;
        for (auto n : doc.child("TileType").children("IsoTile")) {
            TownObjectDef d;
            d.tileId = textAttr(n, "internalId");
            d.itemId = id++;
            // The file's level 1 becomes 0; an absent or unreadable level gives -1.
            d.level = n.attribute("level") ? intAttr(n, "level") - 1 : -1;
            d.cost = intAttr(n, "cost");
            d.premium = std::string(n.attribute("premium").value()) == "yes";
            d.appeal = intAttr(n, "appeal");
            d.xp = intAttr(n, "xp");
            d.seconds = intAttr(n, "seconds");
            d.width = std::max(1, intAttr(n, "width"));
            d.depth = std::max(1, intAttr(n, "depth"));
            d.friends = intAttr(n, "friends");
            d.lockedCost = intAttr(n, "lockedCost");
            d.skipCost = intAttr(n, "skipCost");
            std::stringstream groups(textAttr(n, "subgroups"));
            // Unlike the trigger split above, this keeps an empty piece between two commas. An
            // empty attribute gives no subgroups.
            for (std::string g; std::getline(groups, g, ',');) d.subgroups.push_back(g);
            if (!textAttr(n, "type").empty()) d.type = textAttr(n, "type");
            addTownObject(d);
        }
    }
}

const ItemDef* GameContent::item(const std::string& internalId) const {
    for (auto& i : _items)
        if (i.internalId == internalId) return &i;
    return nullptr;
}

const SceneDef* GameContent::scene(const std::string& name) const {
    for (auto& s : _scenes)
        if (s.name == name) return &s;
    return nullptr;
}

// Map entries stay in place when others are added, so the pointer outlives addTownObject;
// replacing the same id changes the object behind it.
const TownObjectDef* GameContent::townObject(const std::string& tileId) const {
    auto it = _objects.find(tileId);
    return it == _objects.end() ? nullptr : &it->second;
}

const std::vector<PackEntry>* GameContent::pack(const std::string& packId) const {
    auto it = _packs.find(packId);
    return it == _packs.end() ? nullptr : &it->second;
}

// Goes by the item type and not by the packs read, so pack can still answer null for an id listed
// here.
std::vector<std::string> GameContent::packIds() const {
    std::vector<std::string> ids;
    for (auto& i : _items)
        if (i.type == "PAK") ids.push_back(i.internalId);
    return ids;
}

// With three rows, n = 2 gives the second row and n = 7 the third.
const ExpansionDef* GameContent::expansionRow(int n) const {
    if (_expansions.empty() || n < 1) return nullptr;
    return &_expansions[std::min(static_cast<size_t>(n), _expansions.size()) - 1];
}

// The object's own friends figure wins; the Position count of the staffing file serves when the
// object is unknown or its figure is 0.
int GameContent::staffPositions(const std::string& tileId) const {
    if (auto* o = townObject(tileId); o && o->friends > 0) return o->friends;
    auto it = _staffing.find(tileId);
    return it == _staffing.end() ? 0 : it->second;
}

const GameContent::QuestDef* GameContent::quest(const std::string& questId) const {
    auto it = _quests.find(questId);
    return it == _quests.end() ? nullptr : &it->second;
}

std::optional<int> GameContent::questActionCost(const std::string& actionId) const {
    auto it = _questActions.find(actionId);
    if (it == _questActions.end()) return std::nullopt;
    return it->second;
}

std::string GameContent::staffItem(const std::string& tileId) const {
    auto it = std::find(_landmarks.begin(), _landmarks.end(), tileId);
    if (it == _landmarks.end()) return {};
    return "Staff_" + std::to_string(it - _landmarks.begin() + 1);
}

// Finds the first row that needs more than xp and answers the level below it. With rows (1, 0),
// (2, 100), (3, 250), 120 gives 2, exactly 100 also gives 2, and 900 gives the last level, 3.
int GameContent::levelForXp(int xp) const {
    for (auto& [level, need] : _levels)
        if (need > xp) return level - 1;
    return _levels.empty() ? 0 : _levels.back().first;
}

// The key is copied out before def is moved into the map.
void GameContent::addTownObject(TownObjectDef def) {
    std::string id = def.tileId;
    _objects[id] = std::move(def);
}

}  // namespace qlmserver::game
