// Feeds untrusted data files to the game's catalogue loaders, as the loaders hand them over: the
// first byte picks the loader, the rest is its XML file (items, packs, scenes, expansions, staffing,
// levels, strings) or its server list as JSON (messages, sales, staffing requirements). The loaders are
// lenient: a file may fail to parse (XmlError, JsonError) or name something unknown (std::invalid_argument),
// nothing else.
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "com/tarnwick/core/Props.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/utils/StringDepot.h"
#include "qlm/data/ExpansionLibrary.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/data/SalesItemsLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/model/LevelRequirements.h"
#include "runtime/io/Json.h"
#include "runtime/io/XmlDocument.h"

namespace {

using namespace qlm::data;

// Expects `which` in 0 to 6; a larger value matches no case and does nothing. Cases 0 to 4 fill
// shared singletons, while 5 and 6 build local objects that end with their case. The queries after
// each load discard their results: they are there to run the lookup code over whatever the file
// left behind.
void loadXml(uint8_t which, const rt::XmlDocument& doc) {
    const pugi::xml_node& root = doc.document();
    switch (which) {
        case 0: {
            auto& items = ItemLibrary::instance();
            items.loadItemXml(root);
            for (const auto& item : items.getItemsThatMatchProperty("type", "1")) {
                (void)item.getSellCost();
                (void)items.getBuyableItem(item);
            }
            break;
        }
        case 1:
            // One input loads one file, so packs are read here with no items file loaded before
            // them.
            ItemLibrary::instance().loadPackXml(root);
            break;
        case 2: {
            auto& scenes = SceneLibrary::instance();
            scenes.loadSceneXml(root);
            // The list is tested for null before the walk, so a type without a list is skipped.
            for (const char* type : {"scene", "event", "bonus"})
                if (const auto* list = scenes.getScenesByType(type))
                    for (const auto& scene : *list) (void)scenes.getSceneById(scene.internalID);
            (void)scenes.getNewScenes();
            break;
        }
        case 3: {
            auto& expansions = ExpansionLibrary::instance();
            expansions.loadExpansionXml(root);
            // The bound is inclusive and one past the row count: 3 rows ask for plots 0 to 4, and
            // an empty table still asks for 0 and 1.
            for (size_t n = 0; n <= expansions.rowCount() + 1; ++n)
                (void)expansions.getExpansionByPlotNumber(static_cast<int>(n));
            break;
        }
        case 4: {
            auto& staffing = StaffingLibrary::instance();
            staffing.setStaffingXml(root);
            for (const char* tile : {"", "cottage", "teapotHouse"}) {
                (void)staffing.getPositionsForTileId(tile);
                (void)staffing.getDescriptionOfLandmark(tile);
                (void)staffing.getIndexForTileId(tile);
            }
            break;
        }
        case 5: {
            qlm::model::LevelRequirements levels(root);
            // The probes cover negative, zero, ordinary and huge experience, whatever levels the
            // file defines.
            for (double xp : {-1.0, 0.0, 150.0, 1e12}) (void)levels.getLevelForXp(xp);
            for (int level : {-1, 0, 1, 2, 1000}) {
                (void)levels.getXpForLevel(level);
                (void)levels.getLevel(level);
            }
            break;
        }
        case 6: {
            tarnwick::utils::StringDepot strings(root);
            tarnwick::core::Props params{{"count", 3}, {"name", std::string("Ann")}, {"value", true}};
            // Each key is filled with and without parameters, whether or not the file defines it.
            for (const char* key : {"", "A", "BTN_BUY", "POPUP_TITLE"}) {
                (void)strings.fill(key);
                (void)strings.fill(key, params);
            }
            break;
        }
    }
}

// Takes the index already reduced by 7; `default` serves 2, the staffing requirements.
void loadList(uint8_t which, const rt::Value& list) {
    switch (which) {
        case 0:
            MessageLibrary::instance().importMessages(list);
            (void)MessageLibrary::instance().getMessageByType("gift");
            break;
        case 1:
            SalesItemsLibrary::instance().setSalesItems(list);
            for (const auto& sale : SalesItemsLibrary::instance().saleItems()) (void)sale;
            break;
        default:
            StaffingLibrary::instance().setReqs(list);
            for (const auto& req : StaffingLibrary::instance().reqs()) {
                (void)req.positionsFilled();
                (void)req.friendPositions();
                (void)StaffingLibrary::instance().getRequirementById(req.id);
            }
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no loader to pick, and `size - 1` would wrap around.
    if (size < 1) return 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // 0 to 6 select XML and 7 to 9 JSON: a first byte of 23 gives 3, expansions, and 48 gives 8,
    // which becomes list 1, sales.
    uint8_t which = data[0] % 10;
    try {
        // Parsing finishes before the loader is entered, so malformed text changes no library. The
        // temporary document lives until the call returns.
        if (which < 7)
            loadXml(which, rt::XmlDocument::parse(text, "fuzzed.xml"));
        else
            loadList(static_cast<uint8_t>(which - 7), rt::Json::parseValue(text, "fuzzed.json"));
    } catch (const rt::XmlError&) {
    } catch (const rt::JsonError&) {
    } catch (const std::invalid_argument&) {
    }
    // Placed after the handlers so that it also runs when a load failed halfway. Otherwise entries
    // from this input would stay in the singletons, and the next result would depend on more than
    // its own bytes.
    tarnwick::core::SingletonRegistry::resetAll();
    return 0;
}
