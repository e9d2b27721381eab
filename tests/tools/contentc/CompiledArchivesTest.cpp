/*
 * Checks the library archives of the built content with the runtime's own reader. assetMap tells
 * which file stands for each logical name, and openLibrary reads and parses that file. The first
 * tests walk the archives in the map and check their format, their atlases and that their symbols
 * can be made. The later ones open libraries by name, to compare the two archive kinds and to look
 * up the movies, children, frame labels and pictures listed here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "ContentcHarness.h"
#include "runtime/anim/CompressedTexture.h"
#include "runtime/anim/Library.h"
#include "runtime/anim/LibraryArchive.h"
#include "runtime/io/ImageCodec.h"

using namespace contentc_test;
namespace anim = rt::anim;

namespace {

// Keys are logical names such as "art/ui/HogGui_atf.zip"; values are paths below the content
// folder. A value that is not a string throws and fails the calling test.
std::map<std::string, std::string> assetMap() {
    auto json = nlohmann::json::parse(readAll(builtContent() / "asset_map.json"));
    std::map<std::string, std::string> map;
    for (const auto& [logical, versioned] : json.items()) map[logical] = versioned.get<std::string>();
    return map;
}

// Reads the map again on each call, so a test needs no setup. A name missing from the map throws
// with that name in the message, instead of failing later on an unreadable path.
anim::LibraryArchive openLibrary(const std::string& logical) {
    auto map = assetMap();
    auto it = map.find(logical);
    if (it == map.end()) throw std::runtime_error(logical + " is not in the asset map");
    std::string bytes = readAll(builtContent() / it->second);
    return anim::LibraryArchive::read(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The child names of a movie; a linked child counts under the name it takes once linked.
std::set<std::string> childNames(const anim::MovieModel& movie) {
    std::set<std::string> names;
    for (const auto& layer : movie.layers) {
        // Cuts the name at the first "_link_": a layer "Close_btn_link_1" counts as "Close_btn",
        // and a name without that mark is kept whole. Layers that end up with equal names become
        // one entry.
        size_t at = layer.name.find("_link_");
        names.insert(at == std::string::npos ? layer.name : layer.name.substr(0, at));
    }
    return names;
}

// Gathers the labels of all layers into one set, so a test learns that a label exists but not on
// which layer or frame. Keyframes without a label are passed over.
std::set<std::string> labels(const anim::MovieModel& movie) {
    std::set<std::string> out;
    for (const auto& layer : movie.layers)
        for (const auto& k : layer.keyframes)
            if (k.label) out.insert(*k.label);
    return out;
}

}  // namespace

TEST(CompiledArchives, EveryArchiveOpensWithTheRuntimeReaderInItsFormat) {
    int archives = 0;
    for (const auto& [logical, versioned] : assetMap()) {
        if (!logical.ends_with(".zip")) continue;
        // Adds the archive's name to each failure reported in this round of the loop.
        SCOPED_TRACE(logical);
        ++archives;
        anim::LibraryArchive archive;
        // The archive is declared before the macro because the assignment runs inside a block of
        // its own. A failure here ends the whole test, so the archives after it are not looked at.
        ASSERT_NO_THROW(archive = openLibrary(logical));
        // The name alone decides what is expected: "HogGui_atf.zip" must hold Atf textures, and
        // "HogGuiUncompressedAssets.zip" must hold Png.
        bool compressed = logical.ends_with("_atf.zip");
        EXPECT_EQ(archive.model.textureFormat,
                  compressed ? anim::TextureFormat::Atf : anim::TextureFormat::Png);
        std::vector<double> scales;
        for (const auto& group : archive.model.textureGroups) scales.push_back(group.scaleFactor);
        // Compares whole vectors, so there must be exactly two groups, with scale 1 before scale
        // 2.
        EXPECT_EQ(scales, (std::vector<double>{1, 2}));
        for (const auto& group : archive.model.textureGroups)
            for (const auto& atlas : group.atlases) {
                // An atlas whose file is not in the archive makes `at` throw, which fails the
                // test.
                const auto& bytes = archive.files.at(atlas.file);
                if (compressed) {
                    rt::Bitmap image = anim::CompressedTexture::decode(bytes);
                    for (const auto& t : atlas.textures) {
                        // A texture may touch the edge but not cross it: on an atlas 1024 wide,
                        // one at x = 1000 may be 24 wide but not 25.
                        EXPECT_LE(t.x + t.width, image.width()) << t.symbol;
                        EXPECT_LE(t.y + t.height, image.height()) << t.symbol;
                    }
                } else {
                    EXPECT_NO_THROW(rt::ImageCodec::decode(bytes)) << atlas.file;
                }
            }
    }
    // Without a minimum the test would pass on an empty map, as the loop would have nothing to
    // check. More libraries may be added without changing the number.
    EXPECT_GE(archives, 16) << "eight libraries, each in two archive kinds";
}

// No atlas passes the size limit: a library whose pictures do not fit one atlas at a scale spreads
// them over several, each picture on exactly one.
TEST(CompiledArchives, EveryAtlasStaysWithinTheSizeLimitAndHoldsEachPictureOnce) {
    for (const auto& [logical, versioned] : assetMap()) {
        // Only the compressed kind is decoded here. For the libraries it names,
        // BothArchiveKindsDescribeTheSameSymbols compares the texture placement of the other kind
        // with this one.
        if (!logical.ends_with("_atf.zip")) continue;
        SCOPED_TRACE(logical);
        anim::LibraryArchive archive = openLibrary(logical);
        for (const auto& group : archive.model.textureGroups) {
            // Starts empty for each group, because the same picture is expected again at the other
            // scale.
            std::set<std::string> seen;
            size_t placed = 0;
            for (const auto& atlas : group.atlases) {
                rt::Bitmap image = anim::CompressedTexture::decode(archive.files.at(atlas.file));
                EXPECT_LE(image.width(), 4096) << atlas.file;
                EXPECT_LE(image.height(), 4096) << atlas.file;
                for (const auto& t : atlas.textures) seen.insert(t.symbol);
                placed += atlas.textures.size();
            }
            // The set drops repeats while `placed` counts them: ten placements of nine different
            // symbols give 9 against 10. A picture listed twice on one atlas is caught as well.
            EXPECT_EQ(seen.size(), placed) << "a picture on two atlases";
        }
    }
}

// Every archive builds at both content scales and every symbol in it makes its display object.
TEST(CompiledArchives, EverySymbolOfEveryArchiveBuilds) {
    int symbols = 0;
    for (const auto& [logical, versioned] : assetMap()) {
        if (!logical.ends_with(".zip")) continue;
        // Read once for both scales; the library is then built anew from the same bytes for each.
        std::string bytes = readAll(builtContent() / versioned);
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(logical + " at scale " + std::to_string(int(scale)));
            std::shared_ptr<anim::Library> library;
            ASSERT_NO_THROW(
                library = anim::Library::fromBytes(
                    std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), scale));
            EXPECT_EQ(library->scaleFactor(), scale);
            for (const auto& symbol : library->movieSymbols()) {
                // The two checks are nested so that an exception and a null result both count as
                // failures. Neither ends the test, so one run reports every symbol that cannot be
                // made.
                EXPECT_NO_THROW(EXPECT_NE(library->createMovie(symbol), nullptr)) << symbol;
                ++symbols;
            }
            for (const auto& symbol : library->textureSymbols())
                EXPECT_NO_THROW(EXPECT_NE(library->createImage(symbol), nullptr)) << symbol;
        }
    }
    // Guards against a run that had nothing to build. Movies are counted once per scale, and
    // textures are not counted.
    EXPECT_GT(symbols, 0);
}

TEST(CompiledArchives, BothArchiveKindsDescribeTheSameSymbols) {
    for (const char* name : {"GenericPopup", "GenericUI", "LinkedLibrary", "HogGui"}) {
        SCOPED_TRACE(name);
        auto plain = openLibrary(std::string("art/ui/") + name + "UncompressedAssets.zip");
        auto packed = openLibrary(std::string("art/ui/") + name + "_atf.zip");
        // Compares the movies in order and in full, so the kinds may differ in how pictures are
        // stored but not in what the movies describe.
        EXPECT_EQ(plain.model.movies, packed.model.movies);
        // The sizes are asserted, not just expected, because the loops below use one archive's
        // indexes on the other's vectors.
        ASSERT_EQ(plain.model.textureGroups.size(), packed.model.textureGroups.size());
        for (size_t g = 0; g < plain.model.textureGroups.size(); ++g) {
            const auto& a = plain.model.textureGroups[g].atlases;
            const auto& b = packed.model.textureGroups[g].atlases;
            ASSERT_EQ(a.size(), b.size());
            // Compares the symbols and their places on each atlas, but not the atlas file names or
            // the pixels.
            for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].textures, b[i].textures);
        }
    }
}

// One movie symbol and the names it must have. The lists are minimums, so further children or
// labels do no harm, and with both lists empty the movie only has to exist.
struct SymbolCase {
    const char* library;
    const char* symbol;
    std::vector<std::string> children;
    std::vector<std::string> labels;
};

// GoogleTest finds this by the type of its argument and prints, for example, "HogGui/Crown" for a
// failing case in place of the raw bytes of the struct.
void PrintTo(const SymbolCase& c, std::ostream* os) {
    *os << c.library << "/" << c.symbol;
}

class LibrarySymbol : public testing::TestWithParam<SymbolCase> {};

TEST_P(LibrarySymbol, HasTheChildrenAndFramesTheScreensLookUp) {
    const SymbolCase& c = GetParam();
    // Opens only the uncompressed kind, so `library` in a case is the bare name: "ShopUI" becomes
    // "art/ui/ShopUIUncompressedAssets.zip".
    auto archive = openLibrary(std::string("art/ui/") + c.library + "UncompressedAssets.zip");
    const anim::MovieModel* movie = archive.model.findMovie(c.symbol);
    // Has to stop the test, since `movie` is dereferenced next.
    ASSERT_NE(movie, nullptr) << c.symbol << " is missing from " << c.library;
    auto names = childNames(*movie);
    // These checks carry on after a failure, so one run names all the missing children and labels
    // of the symbol.
    for (const auto& child : c.children) EXPECT_TRUE(names.count(child)) << "no child " << child;
    auto frames = labels(*movie);
    for (const auto& label : c.labels) EXPECT_TRUE(frames.count(label)) << "no frame " << label;
}

// The frames that each button case below must have; CheckBox has a pair of its own.
const std::vector<std::string> BUTTON_FRAMES = {"up", "over", "down", "off"};
// The children shared by the PurchaseUI, BuildUI and BuildMenuUi cases of GenericUI. A name added
// here is required of all three.
const std::vector<std::string> STRIP = {"TopBar",   "Close_btn",   "Currency_txt",
                                        "Rose_txt", "addGold_btn", "addRoses_btn"};

// Each case becomes a test of its own, so a missing symbol fails alone and can be run alone. A
// child has to be spelled exactly as its layer is, up to any "_link_", spaces and odd spellings
// included.
INSTANTIATE_TEST_SUITE_P(
    Screens, LibrarySymbol,
    testing::Values(
        SymbolCase{"GenericPopup",
                   "Generic_Small",
                   {"titleText", "messageText", "costText", "CurrencyFrame", "GoldIcon", "roseIcon",
                    "ContinueBtn", "BuyBtn", "CloseBtn", "FlairGraphics", "backgroundFadeLayer"},
                   {}},
        SymbolCase{"GenericPopup",
                   "OutOfInk",
                   {"titleText", "messageText", "InkIcon", "BuyBtn", "ContinueBtn", "CloseBtn"},
                   {}},
        SymbolCase{
            "GenericPopup", "EnergyRefill", {"titleText", "messageText", "Thanks_Text", "ContinueBtn"}, {}},
        SymbolCase{"GenericPopup",
                   "PowerUpPurchase",
                   {"PurchaseHint_txt", "itemName_txt", "itemDesc_txt", "PurchaseFor_txt", "Cost_txt",
                    "CurrentlyOwn_txt", "RoseTotal_txt", "Amount_txt", "of_txt", "Hint_icon", "CloseBtn",
                    "ContinueBtn"},
                   {}},
        SymbolCase{"GenericPopup", "PowerupPictures", {"magnifyingGlass", "multiplier", "swapper"}, {}},
        SymbolCase{"GenericPopup",
                   "PurchaseScenePopup",
                   {"titleText", "messageText", "EnchantText", "ConstructMoreTxt", "OrText", "BuySceneText",
                    "costText", "BuyText", "CloseBtn", "BuyBtn"},
                   {}},
        SymbolCase{"GenericUI", "Background", {}, {}}, SymbolCase{"GenericUI", "TintBackground", {}, {}},
        SymbolCase{"GenericUI",
                   "MapUI",
                   {"TopBar", "Close_btn", "Appeal_progress", "Ink_progress", "InkText", "XP Progress Bar",
                    "LevelIcon", "XP_text", "addEnergy_btn", "Ink_icon"},
                   {}},
        SymbolCase{"GenericUI", "PurchaseUI", STRIP, {}}, SymbolCase{"GenericUI", "BuildUI", STRIP, {}},
        SymbolCase{"GenericUI", "BuildMenuUi", STRIP, {}},
        SymbolCase{"GenericUI", "HogResultsUI", {"TopBar", "Close_btn", "Name_txt"}, {}},
        SymbolCase{"LinkedLibrary", "Close_btn", {}, BUTTON_FRAMES},
        SymbolCase{"LinkedLibrary", "Continue_btn", {}, BUTTON_FRAMES},
        SymbolCase{"LinkedLibrary", "Buy_btn", {}, BUTTON_FRAMES},
        SymbolCase{"LinkedLibrary", "CheckBox", {}, {"on", "off"}},
        SymbolCase{"GenericPopup", "TutorialArrow", {}, {}},
        SymbolCase{"GenericPopup",
                   "TutorialPopup",
                   {"Continue_btn", "TutorialHeader", "Content_txt", "Tutorial_PopUp"},
                   {}},
        SymbolCase{"HogGui", "MasteryCrowns", {"Crown1", "Crown2", "Crown3", "Crown4", "Crown5"}, {}},
        SymbolCase{"HogGui", "Crown", {"CrownFilled", "CrownFilledGlow"}, {}},
        SymbolCase{"HogGui",
                   "PowerupSlot",
                   {"BuyPowerups", "MagnifyingGlass", "Swapper", "Multiplier", "woodCover", "CoolDownIce"},
                   {}},
        SymbolCase{"HogGui", "BuyPowerupsButton", {"Buy_txt"}, BUTTON_FRAMES},
        SymbolCase{"HogGui", "Buy_txt", {"Layer 1"}, {}},
        SymbolCase{"HogGui", "PowerupBar", {"Powerup1", "Powerup2", "Powerup3"}, {}},
        SymbolCase{
            "ShopUI",
            "ShopUI",
            {"ShopCategories", "PanelContainer", "ArrowLeft", "ArrowRight", "Header", "PageNumberText"},
            {}},
        SymbolCase{
            "ShopUI",
            "ShopCategories",
            {"BeaconsBG", "BeaconsTxt", "BuildingsBG", "BuildingsTxt", "DecorBG", "DecorTxt", "MagicalBG",
             "MagicalTxt", "PathsBG", "PathsTxt", "InventoryBG", "InventoryTxt", "OpenTab"},
            {}},
        SymbolCase{"ShopUI",
                   "IsoPanel",
                   {"ShopPanel",      "IsoIcon",         "NameText",  "CostText",       "GoldIcon",
                    "CrystalIcon",    "SaleIcon",        "SaleText",  "TimeIcon",       "BuildTimeText",
                    "TreeIcon",       "EnchantmentText", "PlaceBtn",  "LockedBtn",      "SellBtn",
                    "PlaceTxt",       "LockedSealIcon",  "LockedTxt", "MutliplierIcon", "SwapperIcon",
                    "MagnifyingIcon", "EnergyIcon",      "SungemIcon"},
                   {}},
        SymbolCase{"ShopUI", "IsoPanelFrame", {}, {"premium"}},
        SymbolCase{"ShopUI", "ShopSaleBanner", {"Layer 1"}, {}},
        SymbolCase{
            "ShopUI",
            "PurchaseUI",
            {"EmptySatchel", "PanelContainerSatchel", "LeftArrow", "RightArrow", "PageNumberText", "Header"},
            {}}),
    [](const testing::TestParamInfo<SymbolCase>& info) {
        // The library comes first because a symbol may occur in two of them: GenericUI_PurchaseUI
        // and ShopUI_PurchaseUI. GoogleTest accepts only letters, digits and underscores here and
        // refuses duplicates, so a symbol with a space in its name, or a second case for the same
        // pair, would need another naming rule.
        return std::string(info.param.library) + "_" + info.param.symbol;
    });

TEST(CompiledArchives, ToolPicturesAndFlyOffIconsAreTextures) {
    auto linked = openLibrary("art/ui/LinkedLibraryUncompressedAssets.zip");
    // The question here is only whether the name is known. Close_btn is also looked up as a movie
    // of this library by LibrarySymbol, so the list is not limited to textures.
    for (const char* symbol : {"ToolMagnifyingGlass", "ToolSwapper", "ToolMultiplier", "Gem", "Close_btn"})
        EXPECT_TRUE(linked.model.hasSymbol(symbol)) << symbol;
    // For this library the names must be textures, so a movie of the same name would not be
    // enough.
    auto hud = openLibrary("art/ui/IsoHudUncompressedAssets.zip");
    for (const char* symbol : {"IconGoldCoins", "Experience_flyoff", "RoseIcon_Buildnow"})
        EXPECT_TRUE(hud.model.hasTexture(symbol)) << symbol;
}
