/*
 * Validates the game's XML data in two stages. check picks a method by the file's logical path;
 * that method tests what the file can show by itself and records ids and references in the
 * checker's members. finish compares those references with the ids, because a file may refer to
 * one that is read later, so it has to run after the last check. Recorded uses carry their file
 * and line, which lets finish point at the source long after the XML is gone. Several comparisons
 * are skipped when the file that supplies the ids was not read.
 */
#include "DataChecker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "ContentError.h"
#include "XmlFile.h"

namespace contentc {

namespace {

// Used in two places: the config must give a sheet list for each of these, and a manifest entry
// may name one of them.
const std::vector<std::string_view> TARGETS = {"pc", "tablet_high", "tablet_low", "phone"};
// These are element names in the manifest and are compared with case, so <xml> is not <Xml>.
const std::vector<std::string_view> ASSET_TYPES = {"Swf", "Xml", "Sound", "Image", "ATF", "Anim", "Json"};
const std::vector<std::string_view> ITEM_TYPES = {"ISO", "ISS", "ILS", "ISR", "EXP", "NGG", "NGS",
                                                  "COI", "DED", "SIL", "HIN", "SCN", "CUR", "PAK"};
const std::vector<std::string_view> BOOLS = {"true", "false"};
// The same names stand in REQUIRED_ASSETS, which ensures that the music a scene may choose has a
// manifest id. A track added here needs an entry there to keep that true.
const std::vector<std::string_view> MUSIC = {"HO_ADVENTURE", "HO_PEACEFUL", "HO_MYSTERY"};

// Item ids that screens look up by name.
const std::vector<std::string> REQUIRED_ITEMS = {"Energy10",
                                                 "Energy50",
                                                 "Energy200",
                                                 "Deed",
                                                 "magnifyingGlassHint",
                                                 "swapperHint",
                                                 "multiplierHint",
                                                 "pack_swapper_5",
                                                 "pack_multiplier_5",
                                                 "pack_magnifyingGlass_5",
                                                 "premium5",
                                                 "premium30",
                                                 "premium63",
                                                 "premiumWithSunGemPack63",
                                                 "premium165",
                                                 "premium360",
                                                 "premiumWithSunGemPack360",
                                                 "premium750",
                                                 "GoldConversion1",
                                                 "GoldConversion7",
                                                 "GoldConversion15",
                                                 "GoldConversion35",
                                                 "GoldConversion80",
                                                 "GoldConversion125",
                                                 "Energy9",
                                                 "Energy22",
                                                 "Energy48"};

// Manifest ids that the game asks the loader for.
const std::vector<std::string> REQUIRED_ASSETS = {"CONFIG",
                                                  "GENERIC_UI",
                                                  "GENERIC_POPUP",
                                                  "LINKED_LIBRARY",
                                                  "ISO_HUD",
                                                  "SHOP_UI",
                                                  "HOG_GUI",
                                                  "POPUPS",
                                                  "ITEMS_XML",
                                                  "PACKS_XML",
                                                  "EXPANSIONS_XML",
                                                  "STAFFING_XML",
                                                  "LEVEL_XML",
                                                  "SHARE_TEXT_XML",
                                                  "HOG_SCENE_XML",
                                                  "HOG_SCENE_HUD",
                                                  "HOG_SCENE_HUD_XML",
                                                  "INK_DROP_XML",
                                                  "ISO_MUSIC",
                                                  "HOG_MUSIC",
                                                  "HOG_Thumbnails",
                                                  "HOG_Thumbnails_XML",
                                                  "BUTTON_CLICK_SFX",
                                                  "BUTTON_ROLLOVER_SFX",
                                                  "POPUP_SHOW_SFX",
                                                  "POPUP_CLOSE_SFX",
                                                  "POPUP_WOOD_SHOW_SFX",
                                                  "POPUP_WOOD_CLOSE_SFX",
                                                  "HO_ADVENTURE",
                                                  "HO_PEACEFUL",
                                                  "HO_MYSTERY"};

// The cast to unsigned char matters: std::toupper is undefined for negative values, which bytes
// above 127 can be where char is signed.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Stores a localisation key for finish to look up in each locale. An empty key is dropped, so
// callers can pass an optional attribute directly; pugixml gives an empty string when it is
// absent.
void DataChecker::useKey(const XmlFile& f, const std::string& key, int line) {
    if (!key.empty()) _keyUses.push_back({key, f.name(), line});
}

// Exact paths are tried first, then the patterns for scripts, scene items and strings. A path that
// matches none gets no test beyond the building of its XmlFile.
void DataChecker::check(const std::string& sourceName, const std::string& logicalPath,
                        const std::string& text) {
    using Check = void (DataChecker::*)(const XmlFile&);
    static const std::map<std::string, Check> BY_PATH = {
        {"xml/config.xml", &DataChecker::checkConfig},
        {"xml/levels.xml", &DataChecker::checkLevels},
        {"xml/items.xml", &DataChecker::checkItems},
        {"xml/packs.xml", &DataChecker::checkPacks},
        {"xml/scenes.xml", &DataChecker::checkScenes},
        {"xml/staffing.xml", &DataChecker::checkStaffing},
        {"xml/expansions.xml", &DataChecker::checkExpansions},
        {"xml/shares.xml", &DataChecker::checkShares},
        {"xml/asset_manifest.xml", &DataChecker::checkManifest},
        {"xml/isoconfig.xml", &DataChecker::checkIsoConfig},
        {"xml/isotiles.xml", &DataChecker::checkIsoTiles},
        {"xml/iso_objects.xml", &DataChecker::checkIsoObjects},
        {"xml/tutorial.xml", &DataChecker::checkTutorial},
        {"xml/gray_map.xml", &DataChecker::checkWorld},
    };
    XmlFile f(sourceName, text);
    if (auto it = BY_PATH.find(logicalPath); it != BY_PATH.end()) {
        (this->*(it->second))(f);
    } else if (logicalPath.starts_with("xml/script/") && logicalPath.ends_with(".xml")) {
        checkScript(f);
    } else if (logicalPath.starts_with("xml/hog/scenes/") && logicalPath.ends_with("_items.xml")) {
        checkSceneItems(f);
    } else if (logicalPath.starts_with("xml/") && logicalPath.ends_with("/strings.xml")) {
        // Cuts the locale out of the path: xml/en/strings.xml has 18 characters, and 18 - 4 - 12
        // leaves the 2 of "en".
        checkStrings(f, logicalPath.substr(4, logicalPath.size() - 4 - std::string("/strings.xml").size()));
    }
}

void DataChecker::checkConfig(const XmlFile& f) {
    auto root = f.requireRoot("Config");
    for (const char* name : {"NUM_CHAPTERS", "NUM_PREMIUM_CHAPTERS", "NUM_DIFFERENCE_CHAPTERS"})
        f.requireInt(f.requireChild(root, name), "value", 0, 100);
    auto sheets = f.requireChild(root, "ISO_SHEETS");
    // The sheet lists are checked both ways: this loop refuses unknown targets, and the next one
    // demands the known ones. Adding a name to TARGETS therefore makes its sheet list mandatory.
    for (auto child : sheets.children()) {
        // Comments and text are nodes too, so loops over all children must skip whatever is not an
        // element.
        if (child.type() != pugi::node_element) continue;
        if (std::find(TARGETS.begin(), TARGETS.end(), child.name()) == TARGETS.end())
            f.fail(child, std::string("unknown device target <") + child.name() + "> in <ISO_SHEETS>");
        f.requireText(child, "value");
    }
    for (auto target : TARGETS)
        if (!sheets.child(std::string(target).c_str()))
            f.fail(sheets, "<ISO_SHEETS> has no sheet list for the target " + std::string(target));
    f.requireText(f.requireChild(root, "STATIC_CONTENT_URL"), "value");
}

void DataChecker::checkLevels(const XmlFile& f) {
    auto root = f.requireRoot("Levels");
    // Starting both at -1 forces the first row to be level 0 and still lets its experience be 0.
    // The rows (0, 0), (1, 50), (2, 50) fail at the third, since experience must rise strictly.
    long long lastLevel = -1, lastXp = -1;
    int rows = 0;
    for (auto row : root.children("Level")) {
        long long level = f.requireInt(row, "Level", 0);
        long long xp = f.requireInt(row, "Xp", 0);
        if (level != lastLevel + 1)
            f.fail(row, "levels must count up by one from 0, found " + std::to_string(level));
        if (xp <= lastXp) f.fail(row, "experience must rise from row to row");
        lastLevel = level;
        lastXp = xp;
        ++rows;
    }
    if (rows == 0) f.fail(root, "the level table has no <Level> rows");
}

void DataChecker::checkItems(const XmlFile& f) {
    auto root = f.root();
    for (auto item : root.children("Item")) {
        std::string id = f.requireText(item, "internalId");
        // _itemIds outlives this call, because finish resolves pack rows against it.
        if (_itemIds.count(id)) f.fail(item, "item id given twice: " + id);
        _itemIds.insert(id);
        std::string type = f.optionalWord(item, "type", ITEM_TYPES);
        // Tested apart from the word list so that the message can name the item.
        if (type.empty()) f.fail(item, "item " + id + " has no type");
        _itemTypes[id] = type;
        f.requireInt(item, "cost", 0);
        f.optionalInt(item, "level", 0);
        f.optionalWord(item, "premium", {"yes", "no"});
        f.optionalWord(item, "hot", {"yes", "no"});
        // Only these four types need a value; for other types the attribute is not looked at.
        if ((type == "CUR" || type == "NGS" || type == "NGG" || type == "COI") &&
            std::string(item.attribute("value").value()).empty())
            f.fail(item, "item " + id + " of type " + type + " needs a value");
        // The display name is required, while an empty description or bonus is ignored by useKey.
        useKey(f, f.requireText(item, "displayName"), f.lineOf(item));
        useKey(f, item.attribute("description").value(), f.lineOf(item));
        useKey(f, item.attribute("bonus").value(), f.lineOf(item));
    }
    // Runs after the loop, when the ids of the whole file are known, so items may stand in any
    // order.
    for (const auto& id : REQUIRED_ITEMS)
        if (!_itemIds.count(id)) f.fail(root, "the item file lacks the item " + id);
    // Staff_1 to Staff_10 are demanded whatever chapter counts config.xml gives; the 10 is fixed
    // here.
    for (int chapter = 1; chapter <= 10; ++chapter)
        if (!_itemIds.count("Staff_" + std::to_string(chapter)))
            f.fail(root, "the item file lacks the staff price Staff_" + std::to_string(chapter));
}

void DataChecker::checkPacks(const XmlFile& f) {
    auto root = f.root();
    for (auto row : root.children("Pack")) {
        std::string pack = f.requireText(row, "packageId");
        std::string item = f.requireText(row, "itemId");
        f.requireInt(row, "quantity", 1);
        // Neither id can be resolved yet, since items and town objects come from other files. They
        // go to separate lists because finish applies different rules: the pack must be a
        // catalogue item, its content may also be a town object.
        _packRefs.push_back({pack, f.name(), f.lineOf(row)});
        _packContents.push_back({item, f.name(), f.lineOf(row)});
    }
}

void DataChecker::checkScenes(const XmlFile& f) {
    auto root = f.requireRoot("Scenes");
    std::set<std::string> names;
    // Checks one scene. A `chapter` of -1 means that no chapter encloses it, which turns off the
    // comparison with the scene's own chapter attribute.
    auto checkScene = [&](const pugi::xml_node& scene, long long chapter) {
        std::string name = f.requireText(scene, "name");
        if (!names.insert(name).second) f.fail(scene, "scene given twice: " + name);
        long long own = f.requireInt(scene, "chapter", 0);
        if (chapter >= 0 && own != chapter)
            f.fail(scene, "scene " + name + " names chapter " + std::to_string(own) + " inside chapter " +
                              std::to_string(chapter));
        // -1 is a legal appeal cost, whereas the premium cost and the energy start at 0.
        f.requireInt(scene, "appealCost", -1);
        f.requireInt(scene, "premiumCost", 0);
        f.requireInt(scene, "energy", 0);
        f.requireInt(scene, "findCount", 1);
        // The five thresholds must rise strictly, and the first may be 0: 0, 10, 20, 30, 40
        // passes, while 10, 10 fails at the second.
        long long last = -1;
        for (int i = 1; i <= 5; ++i) {
            long long t = f.requireInt(scene, "level" + std::to_string(i), 0);
            if (t <= last) f.fail(scene, "mastery thresholds of " + name + " must rise");
            last = t;
        }
        if (std::string music = f.optionalWord(scene, "music", MUSIC); music.empty())
            f.fail(scene, "scene " + name + " has no music");
        useKey(f, f.requireText(scene, "display"), f.lineOf(scene));
        // The manifest id comes from the part of the name before the first underscore:
        // harbor_night gives HARBOR_SCENE. A name without an underscore is used whole, since
        // substr takes npos as the rest. Scenes with the same first part thus share their manifest
        // entries.
        _sceneKeys.push_back({upper(name.substr(0, name.find('_'))) + "_SCENE", f.name(), f.lineOf(scene)});
        _sceneNames.insert(name);
    };
    int sections = 0;
    for (auto section : root.children()) {
        if (section.type() != pugi::node_element) continue;
        std::string kind = section.name();
        if (kind == "Versus") {
            // Versus scenes sit directly in their section, with no chapter around them, hence the
            // -1.
            for (auto scene : section.children("Scene")) checkScene(scene, -1);
        } else if (kind == "Standard" || kind == "Difference" || kind == "Premium") {
            for (auto chapter : section.children()) {
                if (chapter.type() != pugi::node_element) continue;
                if (std::string(chapter.name()) != "SceneChapter")
                    f.fail(chapter, "<" + kind + "> holds only <SceneChapter> elements");
                // The order is at least 1, so the chapter comparison in checkScene takes place for
                // each scene below.
                long long order = f.requireInt(chapter, "order", 1);
                useKey(f, f.requireText(chapter, "display"), f.lineOf(chapter));
                for (auto scene : chapter.children("Scene")) checkScene(scene, order);
            }
        } else {
            f.fail(section, "unknown section <" + kind + "> in <Scenes>");
        }
        // Counts elements, not scenes, so an empty section is enough to pass the test below.
        ++sections;
    }
    if (sections == 0) f.fail(root, "<Scenes> holds no section");
}

void DataChecker::checkStaffing(const XmlFile& f) {
    auto root = f.requireRoot("Staffing");
    // Creates an empty map even when no landmark follows. finish can then tell a staffing file
    // without landmarks, which leaves beacons unmatched, from no staffing file at all.
    _landmarkPositions.emplace();
    for (auto landmark : root.children()) {
        if (landmark.type() != pugi::node_element) continue;
        if (std::string(landmark.name()) != "Landmark")
            f.fail(landmark, "<Staffing> holds only <Landmark> elements");
        std::string tile = f.requireText(landmark, "tile");
        f.requireText(landmark, "description", true);
        // The id the next position must have. After the loop it is one more than the number of
        // positions: ids 1, 2, 3 leave it at 4 and 3 is stored, while a value still at 1 means
        // there were none.
        long long expected = 1;
        for (auto position : landmark.children("Position")) {
            if (f.requireInt(position, "id", 1) != expected)
                f.fail(position, "positions of " + tile + " must be numbered 1, 2, 3 ...");
            std::string key = position.text().get();
            if (key.empty()) f.fail(position, "a position needs its title key as text");
            useKey(f, key, f.lineOf(position));
            ++expected;
        }
        if (expected == 1) f.fail(landmark, "landmark " + tile + " has no positions");
        (*_landmarkPositions)[tile] = expected - 1;
    }
}

void DataChecker::checkExpansions(const XmlFile& f) {
    auto root = f.requireRoot("Expansions");
    // Plots start at 1, so a value still negative after the loop means that there was no row. Gaps
    // are allowed: 1, 2, 5 passes, but 1, 1 does not.
    long long lastPlot = -1;
    for (auto row : root.children()) {
        if (row.type() != pugi::node_element) continue;
        long long plot = f.requireInt(row, "plot", 1);
        if (plot <= lastPlot) f.fail(row, "plots must rise from row to row");
        lastPlot = plot;
        for (const char* name : {"goldCost", "crownReq", "gemCost", "tiles", "roseCost"})
            f.requireInt(row, name, 0);
    }
    if (lastPlot < 0) f.fail(root, "the expansion table has no rows");
}

void DataChecker::checkShares(const XmlFile& f) {
    auto root = f.requireRoot("Shares");
    for (auto share : root.children("Share")) {
        f.requireText(share, "name");
        auto title = f.requireChild(share, "Title");
        useKey(f, title.text().get(), f.lineOf(title));
        // The body is optional, but its key is recorded like that of the title when the element
        // exists.
        if (auto body = share.child("Body")) useKey(f, body.text().get(), f.lineOf(body));
        // Only the presence of the picture's name is tested; it is not compared with the manifest
        // or the served files.
        if (std::string(f.requireChild(share, "Image").text().get()).empty())
            f.fail(share, "a share needs the name of its picture");
    }
}

void DataChecker::checkStrings(const XmlFile& f, const std::string& locale) {
    auto root = f.requireRoot("Strings");
    f.requireText(root, "context");
    // Taking the reference creates the locale's entry even if the file holds no string, and finish
    // then demands each recorded key from it.
    auto& keys = _strings[locale];
    for (auto s : root.children()) {
        if (s.type() != pugi::node_element) continue;
        if (std::string(s.name()) != "String") f.fail(s, "<Strings> holds only <String> elements");
        std::string id = f.requireText(s, "id");
        if (!keys.insert(id).second) f.fail(s, "string id given twice: " + id);
        std::string text = s.text().get();
        // Placeholders may not nest. "{name}" takes the depth to 1 and back to 0, "{{a}}" fails at
        // its second brace, a lone "}" fails at -1, and "{a" is caught after the loop. The &&
        // matters: the depth changes only on a brace.
        int depth = 0;
        for (char c : text) {
            if (c == '{' && ++depth > 1) f.fail(s, "nested brace in the text of " + id);
            if (c == '}' && --depth < 0) f.fail(s, "closing brace without opening one in the text of " + id);
        }
        if (depth != 0) f.fail(s, "unbalanced open brace in the text of " + id);
    }
}

void DataChecker::checkManifest(const XmlFile& f) {
    auto root = f.root();
    // The name also serves as a flag: while it is empty, finish skips the lookups of manifest ids.
    _manifestFile = f.name();
    for (auto entry : root.children()) {
        if (entry.type() != pugi::node_element) continue;
        if (std::find(ASSET_TYPES.begin(), ASSET_TYPES.end(), entry.name()) == ASSET_TYPES.end())
            f.fail(entry, std::string("unknown asset type <") + entry.name() + ">");
        std::string id = f.requireText(entry, "id");
        std::string path = f.requireText(entry, "path");
        f.optionalWord(entry, "keepBitmap", BOOLS);
        std::string bundle = f.optionalWord(entry, "bundle", BOOLS);
        f.optionalWord(entry, "target", TARGETS);
        // A repeated id is accepted, so the same asset can be listed more than once, for example
        // with a different target each time.
        _manifestIds.insert(id);
        // The path of an entry marked bundle="true" is not recorded, so finish does not require it
        // among the served files.
        if (bundle != "true") _manifestPaths.push_back({path, f.name(), f.lineOf(entry)});
    }
    for (const auto& id : REQUIRED_ASSETS)
        if (!_manifestIds.count(id)) f.fail(root, "the manifest lacks the asset " + id);
}

void DataChecker::checkIsoConfig(const XmlFile& f) {
    auto root = f.requireRoot("isoconfig");
    // The zoom, tilesize and townsize elements are each optional, but one that is present must be
    // complete.
    if (auto zoom = root.child("zoom")) {
        std::string levels = f.requireText(zoom, "levels");
        double wanted = std::atof(f.requireText(zoom, "default").c_str());
        bool found = false;
        // Walks the comma-separated levels and compares them as numbers, so a default of "1.0"
        // matches the level "1" in "0.5,1,2". The last piece has no comma after it, and the break
        // ends the loop there.
        for (size_t start = 0; start <= levels.size();) {
            size_t comma = levels.find(',', start);
            std::string piece =
                levels.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (std::atof(piece.c_str()) == wanted) found = true;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (!found) f.fail(zoom, "the default zoom is not one of the zoom levels");
    }
    for (const char* name : {"tilesize", "townsize"})
        if (auto node = root.child(name)) {
            f.requireInt(node, "width", 1);
            // The second dimension has a different name in each element: height for tilesize,
            // depth for townsize.
            f.requireInt(node, std::string(name) == "tilesize" ? "height" : "depth", 1);
        }
}

void DataChecker::checkIsoTiles(const XmlFile& f) {
    auto root = f.requireRoot("IsoTiles");
    std::string defaultTile = f.requireText(root, "defaultTile");
    bool found = false;
    for (auto type : root.children("TileType")) {
        f.requireText(type, "id");
        f.requireText(type, "source");
        // The loop goes on after a match, so that the remaining tiles still have their ids tested.
        for (auto tile : type.children("IsoTile"))
            if (f.requireText(tile, "id") == defaultTile) found = true;
    }
    if (!found) f.fail(root, "the default tile " + defaultTile + " is not among the tiles");
}

void DataChecker::checkIsoObjects(const XmlFile& f) {
    auto root = f.requireRoot("TileType");
    if (std::string(root.attribute("id").value()) != "object")
        f.fail(root, "the object file's type must be object");
    // This local set finds duplicates within the file, while _isoObjectIds keeps the ids for
    // finish.
    std::set<std::string> ids;
    for (auto tile : root.children("IsoTile")) {
        std::string id = f.requireText(tile, "internalId");
        if (!ids.insert(id).second) f.fail(tile, "object id given twice: " + id);
        _isoObjectIds.insert(id);
        // A footprint is limited to 1 to 20 on each side; both attributes are required, unlike the
        // amounts in the next loop.
        for (const char* name : {"width", "depth"}) f.requireInt(tile, name, 1, 20);
        for (const char* name : {"cost", "appeal", "xp", "seconds", "friends", "lockedCost", "skipCost"})
            f.optionalInt(tile, name, 0);
        std::string groups = tile.attribute("subgroups").value();
        long long staff = f.optionalInt(tile, "friends", 0);
        // The added commas make this a match on a whole list entry: "shop,beacon" becomes
        // ",shop,beacon," and matches, while "beacon_small" does not. A beacon whose friends count
        // is 0 needs no staff and is not recorded.
        if (staff > 0 && ("," + groups + ",").find(",beacon,") != std::string::npos)
            _beacons.push_back({Use{id, f.name(), f.lineOf(tile)}, staff});
        f.optionalWord(tile, "premium", {"yes", "no"});
        f.requireText(tile, "subgroups");
        useKey(f, f.requireText(tile, "displayName"), f.lineOf(tile));
        useKey(f, tile.attribute("description").value(), f.lineOf(tile));
    }
}

void DataChecker::checkScript(const XmlFile& f) {
    static const std::vector<std::string_view> TASK_TYPES = {
        "QLMAction",           "BuildSubgroupAction",      "BuildTileAction",
        "PlaceTileAction",     "WinVersusChallengeAction", "ChapterMasteryAction",
        "SceneMasteryAction",  "CompleteSceneAction",      "StartSceneAction",
        "ReturnUserAction",    "AppealValueAction",        "MoneyValueAction",
        "VisitNeighborAction", "TutorialAction",           "ExpandGridAction"};
    auto root = f.requireRoot("chapter");
    // Records each key written in braces and ignores the text around it: "{A} and {B}" gives A and
    // B. A brace left open is reported against the node that holds the conversation.
    auto keysInBraces = [&](const pugi::xml_node& node) {
        std::string text = node.text().get();
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            size_t close = text.find('}', open);
            if (close == std::string::npos) f.fail(node, "unbalanced brace in a conversation");
            useKey(f, text.substr(open + 1, close - open - 1), f.lineOf(node));
        }
    };
    for (auto quest : root.children("quest")) {
        std::string id = f.requireText(quest, "id");
        // Quests and actions share this one set across all script files, so an action may not
        // reuse a quest's id, even from another script. finish looks triggers up in it, so a
        // trigger may name either kind.
        if (!_scriptIds.insert(id).second) f.fail(quest, "action id given twice across the scripts: " + id);
        useKey(f, f.requireChild(quest, "title").text().get(), f.lineOf(quest));
        if (auto header = quest.child("header")) useKey(f, header.text().get(), f.lineOf(header));
        for (const char* talk : {"intro", "outro"})
            if (auto node = quest.child(talk)) keysInBraces(node);
        if (auto triggers = quest.child("triggers")) {
            std::string list = triggers.text().get();
            // Splits the list at commas and drops empty pieces and the word none: "q1,,none"
            // records q1 alone. The names are resolved in finish, because a trigger may point to a
            // script that is read later.
            for (size_t start = 0; start < list.size();) {
                size_t comma = list.find(',', start);
                std::string trigger =
                    list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!trigger.empty() && trigger != "none")
                    _triggers.push_back({trigger, f.name(), f.lineOf(triggers)});
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
        std::string reward = quest.child("reward_type").text().get();
        // The empty string is in the list because a quest may leave out its reward type; pugixml
        // reads a missing element as empty text.
        static const std::vector<std::string_view> REWARDS = {"", "xp", "money", "iso", "item", "none"};
        if (std::find(REWARDS.begin(), REWARDS.end(), reward) == REWARDS.end())
            f.fail(quest, "unknown reward type \"" + reward + "\" of quest " + id);
        // Only this reward type refers to another file, so only here is the value kept for finish.
        if (reward == "iso")
            _isoRewards.push_back({quest.child("reward_value").text().get(), f.name(), f.lineOf(quest)});
        for (auto action : quest.children("action")) {
            std::string aid = f.requireText(action, "id");
            if (!_scriptIds.insert(aid).second)
                f.fail(action, "action id given twice across the scripts: " + aid);
            std::string type = f.requireText(action, "type");
            if (std::find(TASK_TYPES.begin(), TASK_TYPES.end(), type) == TASK_TYPES.end())
                f.fail(action, "unknown task type " + type);
            if (auto details = action.child("details")) useKey(f, details.text().get(), f.lineOf(details));
            // What the object text must name depends on the action's type: a town object for
            // building and placing a tile, a scene for the three scene actions. For other types it
            // is not checked, so a new type that refers to something needs its own line here.
            if (auto object = action.child("object")) {
                Use use{object.text().get(), f.name(), f.lineOf(object)};
                if (type == "BuildTileAction" || type == "PlaceTileAction") _taskObjects.push_back(use);
                if (type == "CompleteSceneAction" || type == "StartSceneAction" ||
                    type == "SceneMasteryAction")
                    _taskScenes.push_back(use);
            }
        }
    }
}

void DataChecker::checkTutorial(const XmlFile& f) {
    static const std::vector<std::string_view> TRIGGERS = {
        "popupClosed",        "itemFound",        "sceneComplete",      "popupLaunched", "hintUsed",
        "loadScreenComplete", "resultsAnimsOver", "centerTileComplete", "tilePlaced",    "lastTileComplete"};
    static const std::vector<std::string_view> COMMANDS = {"showPopup",         "showEnchantmentExplanation",
                                                           "disablePowerups",   "disableButtons",
                                                           "disableButton",     "enableButton",
                                                           "enableButtons",     "disableHOs",
                                                           "dontFinishHOG",     "finishHOG",
                                                           "enableHOs",         "disableTopBar",
                                                           "requireAssets",     "showParticle",
                                                           "showArrow",         "pointToMagnifyingGlass",
                                                           "enableQuests",      "disableAllSlots",
                                                           "enableActiveSlots", "disableIsoScrolling",
                                                           "enableSlot",        "enablePowerups",
                                                           "centerTile",        "showMouseOverTile",
                                                           "onMisclick",        "setTutorialComplete"};
    // A trigger is optional, but one that exists needs a type from TRIGGERS. The same test serves
    // events and the allowed part of onMisclick.
    auto checkTrigger = [&f](const pugi::xml_node& owner) {
        if (auto trigger = owner.child("trigger")) {
            std::string type = f.requireChild(trigger, "type").text().get();
            if (std::find(TRIGGERS.begin(), TRIGGERS.end(), type) == TRIGGERS.end())
                f.fail(trigger, "unknown trigger type " + type);
        }
    };
    auto root = f.requireRoot("tutorial");
    std::set<std::string> ids;
    // Following events may stand later in the file, so their names are collected here and resolved
    // after the loop.
    std::vector<Use> next;
    for (auto event : root.children("event")) {
        std::string id = f.requireChild(event, "id").text().get();
        if (id.empty()) f.fail(event, "an event needs an id");
        ids.insert(id);
        checkTrigger(event);
        for (auto n : event.children("nextEvent")) next.push_back({n.text().get(), f.name(), f.lineOf(n)});
        for (auto command : event.children()) {
            const std::string name = command.name();
            // Apart from these three names, each child element of an event counts as a command and
            // must be listed in COMMANDS, so a misspelt one is reported instead of being passed
            // over.
            if (command.type() != pugi::node_element || name == "id" || name == "trigger" ||
                name == "nextEvent")
                continue;
            if (std::find(COMMANDS.begin(), COMMANDS.end(), name) == COMMANDS.end())
                f.fail(command, "unknown tutorial command " + name);
        }
        if (auto misclick = event.child("onMisclick")) {
            checkTrigger(f.requireChild(misclick, "allowed"));
        }
        if (auto popup = event.child("showPopup")) {
            // A popup does not state its keys; they are built from the event id. The id "intro"
            // asks for TUTORIAL_INTRO_TEXT, TUTORIAL_INTRO_BUTTON and TUTORIAL_INTRO_HEADER, and
            // finish requires all three in each locale.
            std::string stem = "TUTORIAL_" + upper(id);
            for (const char* suffix : {"_TEXT", "_BUTTON", "_HEADER"})
                useKey(f, stem + suffix, f.lineOf(popup));
        }
        if (auto particle = event.child("showParticle"))
            for (const char* asset : {"particleImg", "particleXml"})
                _assetUses.push_back(
                    {f.requireChild(particle, asset).text().get(), f.name(), f.lineOf(particle)});
    }
    if (!ids.count("start")) f.fail(root, "the tutorial has no event \"start\"");
    // Thrown directly because the XML node was not kept, only its file and line.
    for (const auto& n : next)
        if (!ids.count(n.key)) throw ContentError(n.file, n.line, "next event names no event: " + n.key);
}

void DataChecker::checkWorld(const XmlFile& f) {
    auto root = f.requireRoot("IsoWorld");
    // The size is read first because it bounds the tiles: a width of 40 allows x from 0 to 39.
    long long width = f.requireInt(root, "width", 1, 1000), depth = f.requireInt(root, "depth", 1, 1000);
    for (auto layer : root.children("IsoLayer")) {
        f.requireText(layer, "id");
        for (auto tile : layer.children("IsoTile")) {
            f.requireInt(tile, "x", 0, width - 1);
            f.requireInt(tile, "z", 0, depth - 1);
            f.requireText(tile, "id");
        }
    }
}

void DataChecker::checkSceneItems(const XmlFile& f) {
    auto root = f.root();
    int entries = 0;
    for (auto ho : root.children()) {
        // The element's own name is not tested; each element counts as one hidden object.
        if (ho.type() != pugi::node_element) continue;
        useKey(f, f.requireText(ho, "name"), f.lineOf(ho));
        std::string texture = f.requireText(ho, "texture");
        // The prefix is the only thing tested about the texture; whether the atlas has it is not
        // checked here.
        if (!texture.starts_with("ho_"))
            f.fail(ho, "a hidden object's texture must begin with ho_: " + texture);
        f.optionalInt(ho, "quantity", 1);
        f.optionalInt(ho, "difficulty", 1);
        ++entries;
    }
    if (entries == 0) f.fail(root, "the items file lists no hidden objects");
}

// Resolves what the check calls collected. The first mismatch throws, so the order of the blocks
// decides which fault is reported when there are several. `served` holds logical paths, the form
// in which the manifest names its files.
void DataChecker::finish(const std::set<std::string>& served) const {
    // Tests each recorded key against each locale, so a key present in one language and absent in
    // another is still a fault. If no strings file was read, no key is checked.
    for (const auto& [locale, keys] : _strings)
        for (const auto& use : _keyUses)
            if (!keys.count(use.key))
                throw ContentError(
                    use.file, use.line,
                    "localisation key " + use.key + " is missing from xml/" + locale + "/strings.xml");
    // No guard here: once packs.xml has been read, a missing items.xml makes its first row fail.
    for (const auto& ref : _packRefs)
        if (!_itemIds.count(ref.key))
            throw ContentError(ref.file, ref.line, "pack row names no item: " + ref.key);
    // A pack's content is a catalogue item or a town object.
    for (const auto& ref : _packContents)
        if (!_itemIds.count(ref.key) && !_isoObjectIds.count(ref.key))
            throw ContentError(ref.file, ref.line, "pack row names no item or town object: " + ref.key);
    // An empty set means that no town object was read, in which case the task objects are left
    // unchecked.
    if (!_isoObjectIds.empty())
        for (const auto& use : _taskObjects)
            if (!_isoObjectIds.count(use.key))
                throw ContentError(use.file, use.line, "the task names no town object: " + use.key);
    if (!_sceneNames.empty())
        for (const auto& use : _taskScenes)
            if (!_sceneNames.count(use.key))
                throw ContentError(use.file, use.line, "the task names no scene: " + use.key);
    // Needs no guard, as triggers and script ids come from the same files.
    for (const auto& use : _triggers)
        if (!_scriptIds.count(use.key))
            throw ContentError(use.file, use.line, "trigger names no quest: " + use.key);
    if (!_isoObjectIds.empty())
        for (const auto& use : _isoRewards)
            if (!_isoObjectIds.count(use.key))
                throw ContentError(use.file, use.line,
                                   "the landmark reward names no town object: " + use.key);
    // Tests whether the staffing file was read, not whether it had landmarks; an empty map makes
    // the first beacon fail.
    if (_landmarkPositions)
        for (const auto& [use, staff] : _beacons) {
            auto it = _landmarkPositions->find(use.key);
            if (it == _landmarkPositions->end())
                throw ContentError(use.file, use.line,
                                   "the beacon " + use.key + " has no landmark in the staffing file");
            // More positions than staff are allowed, fewer are not: a beacon that needs 4 fails
            // against a landmark with 3.
            if (it->second < staff)
                throw ContentError(use.file, use.line,
                                   "the beacon " + use.key + " needs " + std::to_string(staff) +
                                       " staff, its landmark lists positions 1 to " +
                                       std::to_string(it->second));
        }
    if (!_manifestFile.empty())
        for (const auto& use : _assetUses)
            if (!_manifestIds.count(use.key))
                throw ContentError(use.file, use.line, "asset " + use.key + " is not in the manifest");
    // Only checkManifest fills this list, so it is empty without a manifest and needs no flag.
    for (const auto& use : _manifestPaths)
        if (!served.count(use.key))
            throw ContentError(use.file, use.line, "manifest path is not served: " + use.key);
    if (!_manifestFile.empty())
        for (const auto& use : _sceneKeys)
            for (const char* suffix : {"", "_XML", "_ITEMS_XML"})
                if (!_manifestIds.count(use.key + suffix))
                    throw ContentError(_manifestFile, 0,
                                       "the manifest lacks " + use.key + suffix + " of the scene at " +
                                           use.file + ":" + std::to_string(use.line));
}

}  // namespace contentc
