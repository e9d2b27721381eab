#pragma once

// Checks the game's data files before they are served: each file must be well-formed XML with the
// root, elements and attributes its reader needs (numbers where numbers are read, known words where
// a closed set is read), and, once every file is in, the files must agree with each other: every
// localisation key a data file names is in every strings file, every pack row names an item, every
// manifest entry's path is served, and the ids and keys the game looks up are present.
// The first fault stops the build with a ContentError naming file and line.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace contentc {

class XmlFile;

class DataChecker {
public:
    // Checks one file; logicalPath decides which format applies (unknown XML is only parsed).
    void check(const std::string& sourceName, const std::string& logicalPath, const std::string& text);

    // The checks across files; served holds every logical path the output has.
    void finish(const std::set<std::string>& served) const;

    // Keys that the data uses, for tests and for the checks across files.
    const std::map<std::string, std::set<std::string>>& stringsByLocale() const { return _strings; }

private:
    struct Use {
        std::string key;
        std::string file;
        int line;
    };

    void checkConfig(const XmlFile& f);
    void checkLevels(const XmlFile& f);
    void checkItems(const XmlFile& f);
    void checkPacks(const XmlFile& f);
    void checkScenes(const XmlFile& f);
    void checkStaffing(const XmlFile& f);
    void checkExpansions(const XmlFile& f);
    void checkShares(const XmlFile& f);
    void checkStrings(const XmlFile& f, const std::string& locale);
    void checkManifest(const XmlFile& f);
    void checkSceneItems(const XmlFile& f);
    void checkIsoConfig(const XmlFile& f);
    void checkIsoTiles(const XmlFile& f);
    void checkIsoObjects(const XmlFile& f);
    void checkScript(const XmlFile& f);
    void checkTutorial(const XmlFile& f);
    void checkWorld(const XmlFile& f);
    void useKey(const XmlFile& f, const std::string& key, int line);

    std::map<std::string, std::set<std::string>> _strings;
    std::vector<Use> _keyUses;
    std::set<std::string> _itemIds;
    std::map<std::string, std::string> _itemTypes;
    std::vector<Use> _packRefs, _packContents;
    std::vector<Use> _manifestPaths;
    std::vector<Use> _sceneKeys;
    std::set<std::string> _scriptIds;
    std::vector<Use> _triggers;
    std::vector<Use> _isoRewards;
    std::set<std::string> _isoObjectIds;
    // Beacons of the object file (key: object id) with their staff positions, and the positions
    // each landmark of the staffing file lists; checked against each other once both are read.
    std::vector<std::pair<Use, long long>> _beacons;
    std::optional<std::map<std::string, long long>> _landmarkPositions;
    std::set<std::string> _sceneNames;
    std::vector<Use> _taskObjects;  // town-object types that script tasks name
    std::vector<Use> _taskScenes;   // scenes that script tasks name
    std::vector<Use> _assetUses;
    std::set<std::string> _manifestIds;
    std::string _manifestFile;
};

}  // namespace contentc
