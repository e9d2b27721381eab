/*
 * Checks that children named "<name>_link_<symbol>" are replaced by that symbol from the linked
 * library, keeping their place among their siblings and their box. Two tests use small libraries
 * built in the fixture, where each box can be worked out by hand. The last one walks the compiled
 * content: it records every placeholder of an unlinked movie, builds the same movie through
 * UiLibraries and compares the two at the same child indices.
 */
#include "com/tarnwick/ui/UiLibraries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>

#include "runtime/anim/Movie.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"
#include "support/UiLibrary.h"

namespace {

using tarnwick::ui::UiLibraries;

// Half a point of tolerance on each value absorbs rounding in scales and texture sizes.
void expectSameBox(const rt::Rect& got, const rt::Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.5);
    EXPECT_NEAR(got.y, want.y, 0.5);
    EXPECT_NEAR(got.width, want.width, 0.5);
    EXPECT_NEAR(got.height, want.height, 0.5);
}

// The linked library: "Shared_btn", a 40 x 20 face with its origin at its top-left corner.
// The screen: "Screen" { "ok_link_Shared_btn": 16-point square scaled to 40 x 20 at (10, 20),
// "panel": "Inner" at (100, 0) { "ok_link_Shared_btn" at (5, 5) }, "lost_link_Nothing" }.
class UiLibrariesTest : public qlmtest::FreshState {
protected:
    void SetUp() override {
        FreshState::SetUp();
        linked = qlmtest::UiLibraryBuilder()
                     .texture("Face", 40, 20)
                     .movie("Shared_btn", {{"face", "Face"}})
                     .build();
        screen = qlmtest::UiLibraryBuilder()
                     .texture("Slot", 16, 16)
                     .movie("Inner", {{"ok_link_Shared_btn", "Slot", 5, 5, 2.5, 1.25}})
                     .movie("Screen", {{"ok_link_Shared_btn", "Slot", 10, 20, 2.5, 1.25},
                                       {"panel", "Inner", 100, 0},
                                       {"lost_link_Nothing", "Slot", 0, 60}})
                     .build();
        // Registered before any screen is built, because linking looks its symbols up while it
        // runs.
        UiLibraries::setLibrary("LINKED_LIBRARY", linked);
    }

    std::shared_ptr<rt::anim::Library> linked, screen;
};

TEST_F(UiLibrariesTest, EveryWayOfBuildingAScreenResolvesItsLinkedChildren) {
    // The first path creates the screen by library key, so the library has to be registered; the
    // second hands over a finished movie and needs no key.
    UiLibraries::setLibrary("SCREEN", screen);
    struct Path {
        const char* name;
        std::function<std::shared_ptr<rt::DisplayObject>()> build;
    };
    const Path paths[] = {
        {"from a registered library", [] { return UiLibraries::create("SCREEN", "Screen"); }},
        {"from a library held elsewhere",
         [this] { return UiLibraries::link(screen->createMovie("Screen")); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(path.build());
        ASSERT_TRUE(movie);
        // The order matters as much as the names: "ok" has to stand at the placeholder's index,
        // not at the end. "lost_link_Nothing" keeps its full name because no symbol matches.
        EXPECT_EQ(qlmtest::childNames(*movie), (std::vector<std::string>{"ok", "panel", "lost_link_Nothing"}))
            << "each linked child in its place, the one no library has left as it was";
        auto ok = std::dynamic_pointer_cast<rt::anim::Movie>(movie->getChildByName("ok"));
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->symbol(), "Shared_btn");
        // The 16-point slot scaled by 2.5 and 1.25 is 40 x 20, the size of the symbol's face, so
        // the symbol appears unscaled.
        expectSameBox(ok->getBounds(movie.get()), {10, 20, 40, 20});
        auto panel = std::dynamic_pointer_cast<rt::anim::Movie>(movie->getChildByName("panel"));
        ASSERT_TRUE(panel);
        auto nested = std::dynamic_pointer_cast<rt::anim::Movie>(panel->getChildByName("ok"));
        ASSERT_TRUE(nested) << "a linked child of a nested movie stayed a placeholder";
        EXPECT_EQ(nested->symbol(), "Shared_btn");
    }
}

TEST_F(UiLibrariesTest, ALinkedSymbolTakesThePlaceholdersBox) {
    // The placeholder's pivot times its scale is the symbol's pivot: a top-left placeholder fits a
    // symbol of any size, a centred one a symbol drawn at the placeholder's scaled size.
    struct Layout {
        const char* name;
        double originX, originY, scaleX, scaleY;
        rt::Rect box;
    };
    // In the centred case the pivot of 8 is scaled to 20 and 10, so the box starts at 10 - 20 =
    // -10 and 20 - 10 = 10. In the stretched case 16 x 5 = 80 and 16 x 2.5 = 40, twice the
    // symbol's own size.
    const Layout layouts[] = {
        {"top-left, the symbol's size", 0, 0, 2.5, 1.25, {10, 20, 40, 20}},
        {"top-left, stretched", 0, 0, 5, 2.5, {10, 20, 80, 40}},
        {"centred, the symbol's size", 8, 8, 2.5, 1.25, {-10, 10, 40, 20}},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.name);
        auto lib = qlmtest::UiLibraryBuilder()
                       .texture("Slot", 16, 16, l.originX, l.originY)
                       .movie("Screen", {{"ok_link_Shared_btn", "Slot", 10, 20, l.scaleX, l.scaleY}})
                       .build();
        auto plain = qlmtest::movieOf(lib, "Screen");
        auto movie = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
            UiLibraries::link(lib->createMovie("Screen")));
        ASSERT_TRUE(movie);
        auto ok = movie->getChildByName("ok");
        ASSERT_TRUE(ok);
        // The unlinked movie is measured first, which shows that the expected box really is the
        // placeholder's before the symbol is held to it.
        expectSameBox(plain->getChildByName("ok_link_Shared_btn")->getBounds(plain.get()), l.box);
        expectSameBox(ok->getBounds(movie.get()), l.box);
    }
}

// A placeholder of the compiled content: where it sits below the root (child indices) and its box.
struct Placeholder {
    // Child indices from the root down. They fit the linked movie too, since a replaced child
    // keeps its index.
    std::vector<int> path;
    std::string name;
    rt::Rect box;
};

// Walks depth first and adds to out. path holds the indices of the current object and is popped
// after each child, so the caller gets it back as it was.
void collectPlaceholders(const rt::DisplayObject& root, const rt::DisplayObject& object,
                         std::vector<int>& path, std::vector<Placeholder>& out) {
    // The root has no parent and is passed over even if its own name contains the mark. The walk
    // stops at a placeholder, because whatever lies below it goes away with the replacement.
    if (object.name().find("_link_") != std::string::npos && object.parent()) {
        out.push_back({path, object.name(), object.getBounds(&root)});
        return;
    }
    auto* movie = dynamic_cast<const rt::anim::Movie*>(&object);
    if (!movie) return;
    for (int i = 0; i < movie->numChildren(); ++i) {
        path.push_back(i);
        collectPlaceholders(root, *movie->getChildAt(i), path, out);
        path.pop_back();
    }
}

// Returns the keys of the asset map, not the files they map to. An absent map leaves an empty
// string to parse, which throws, so the caller checks for compiled content first.
std::vector<std::string> compiledUiLibraries() {
    std::ifstream in(std::filesystem::path(QLM_BINARY_DIR) / "content" / "asset_map.json");
    auto map = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    std::vector<std::string> out;
    const std::regex archive("art/ui/.*_atf\\.zip");
    for (const auto& [logical, file] : map.items())
        if (std::regex_match(logical, archive)) out.push_back(logical);
    return out;
}

TEST_F(UiLibrariesTest, TheContentsLinkedButtonsLandOnTheirPlaceholders) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "no compiled content";
    // Takes the place of the fixture's small linked library under the same key.
    UiLibraries::setLibrary("LINKED_LIBRARY", qlmtest::compiledLibrary("art/ui/LinkedLibrary_atf.zip"));
    int checked = 0;
    for (const auto& logical : compiledUiLibraries()) {
        auto lib = qlmtest::compiledLibrary(logical);
        UiLibraries::setLibrary("UNDER_TEST", lib);
        for (const auto& symbol : lib->movieSymbols()) {
            // Made by the library itself, so its placeholders are still there to be recorded.
            auto plain = lib->createMovie(symbol);
            std::vector<int> path;
            std::vector<Placeholder> placeholders;
            collectPlaceholders(*plain, *plain, path, placeholders);
            if (placeholders.empty()) continue;
            auto movie = UiLibraries::create("UNDER_TEST", symbol);
            ASSERT_TRUE(movie);
            for (const auto& p : placeholders) {
                SCOPED_TRACE(logical + " " + symbol + " " + p.name);
                const rt::DisplayObject* at = movie.get();
                // The cast holds because a path only leads through movies that are not
                // placeholders themselves. The raw pointer stays valid because movie owns the
                // whole tree.
                for (int i : p.path)
                    at = static_cast<const rt::DisplayObjectContainer*>(at)->getChildAt(i).get();
                size_t link = p.name.find("_link_");
                EXPECT_EQ(at->name(), p.name.substr(0, link));
                auto* linkedMovie = dynamic_cast<const rt::anim::Movie*>(at);
                ASSERT_TRUE(linkedMovie) << "the placeholder stayed";
                // "_link_" is 6 characters long: in "ok_link_Shared_btn" it starts at 2, so the
                // name is "ok" and the symbol starts at 8.
                EXPECT_EQ(linkedMovie->symbol(), p.name.substr(link + 6));
                expectSameBox(at->getBounds(movie.get()), p.box);
                ++checked;
            }
        }
    }
    // Without a lower bound, a scan that found no placeholders would pass without comparing
    // anything.
    EXPECT_GT(checked, 30) << "fixture: too few linked children found in the content";
}

}  // namespace
