// The friends screen's messages tab with 1000 messages on the compiled sample content: the rebuild
// of the list, one page scroll, and the process's peak resident memory with only the panels near
// the list's window built (the counter "built" is how many carry their texts and picture).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <span>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/FrameTicker.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/MessageCenter.h"
#include "qlm/persist/RemoteItem.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/FriendsPopup.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/amf/RecordType.h"
#include "runtime/anim/Library.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "support/FakeRemoteEndpoint.h"

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened gives an empty string here; the JSON parser then throws on it, so
// an asset map that was never compiled stops the run at once.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds all that the screens need for the whole run. The stage and the ticker are handed out by
// address to process-wide objects, so a World must neither move nor go while a benchmark still
// uses them.
struct World {
    rt::Stage stage{1024, 768};
    std::shared_ptr<rt::Sprite> layer = std::make_shared<rt::Sprite>();
    tarnwick::core::ManualFrameTicker ticker;
    qlmtest::FakeRemoteEndpoint remote;
    // A member rather than a local, so the element handed to Localization stays valid after the
    // constructor returns.
    pugi::xml_document strings;

    World() {
        fs::path root = fs::path(QLM_BINARY_DIR) / "content";
        auto map = nlohmann::json::parse(readFile(root / "asset_map.json"));
        // Turns a logical name into the compiled file's name through the asset map. The at() call
        // throws on a name the map lacks, so a missing asset is not taken for an empty one.
        auto file = [&](const std::string& logical) {
            return readFile(root / map.at(logical).get<std::string>());
        };
        tarnwick::ui::StageContext::setStage(&stage);
        tarnwick::ui::AnimText::defaultFont = "PT Serif";
        tarnwick::conf::PellSettings::uiScale = 1;
        for (auto [key, path] : {std::pair{"ISO_HUD", "art/ui/IsoHud_atf.zip"},
                                 std::pair{"GENERIC_UI", "art/ui/GenericUI_atf.zip"},
                                 std::pair{"SHOP_UI", "art/ui/ShopUI_atf.zip"}}) {
            std::string bytes = file(path);
            tarnwick::ui::UiLibraries::setLibrary(
                key, rt::anim::Library::fromBytes(
                         std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
        }
        std::string t = file("xml/en-us/strings.xml");
        strings.load_buffer(t.data(), t.size());
        tarnwick::utils::Localization::instance().loadXML(strings.document_element());
        qlm::services::DatabaseService::instance().init(remote, &ticker);
        // The ids tie the data together: this player is 1 and the one friend is 2, and the
        // messages below go from 2 to 1, so their sender is found among the player's friends.
        qlm::persist::RemoteUser r;
        r.id = 1;
        r.socialId = "1001";
        qlm::persist::QLMFriend f;
        f.id = 2;
        f.socialId = "2002";
        f.firstName = "Tam";
        f.displayName = "Tam Brook";
        r.friends.push_back(f);
        qlm::model::UserManager::instance().setUser(qlm::model::User::fromRemoteUser(r));
        qlm::persist::RemoteItem swap;
        swap.internalId = "swapperHint";
        swap.displayName = "swapperHint";
        std::vector<rt::Value> records;
        const char* kinds[] = {"SGIFT", "RSTAF", "RDEED", "RGFTR"};
        for (int i = 1; i <= 1000; ++i) {
            qlm::persist::MessageCenter m;
            m.id = i;
            m.senderId = 2;
            m.receiverId = 1;
            // Dates lie 1000 apart, from 1.7e12 + 1000 for the first message to 1.7e12 + 1000000
            // for the last, so no two messages share one.
            m.createdDate = rt::Date{1.7e12 + i * 1000.0};
            // The remainder spreads the kinds evenly, 250 of each: message 1 is RSTAF, 2 is RDEED,
            // 3 is RGFTR and 4 is SGIFT.
            m.messageType = kinds[i % 4];
            // RSTAF messages carry a null entity and the other 750 carry the swap item, so the
            // list mixes both forms.
            m.specificEntity = m.messageType == "RSTAF" ? rt::Value::null() : rt::toValue(swap);
            records.push_back(rt::toValue(m));
        }
        qlm::data::MessageLibrary::instance().importMessages(rt::Value::array(std::move(records)));
        stage.addChild(layer);
        qlm::ui::QLMPopupManager::instance().init(layer);
    }
};

// Built on the first call and then shared by both benchmarks. They call it before their loops, so
// the loading is not in the figures.
World& world() {
    static World w;
    return w;
}

int built(const qlm::popups::FriendsPopup& screen) {
    int n = 0;
    for (auto* p : screen.messagePanels()) n += p->built();
    return n;
}

// Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MiB. The value is the highest of the
// whole process so far, so a later benchmark also reports what an earlier one reached.
void peak(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One screen serves every pass, so the time is that of filling the list again, without the popup's
// construction.
void BM_MessagesTabRebuild(benchmark::State& state) {
    auto& w = world();
    auto screen = std::make_shared<qlm::popups::FriendsPopup>("messages");
    w.layer->addChild(screen->asset());
    for (auto _ : state) screen->showAllMessages();
    state.counters["panels"] = static_cast<double>(screen->messagePanels().size());
    state.counters["built"] = built(*screen);
    peak(state);
    screen->dispose();
}

void BM_MessagesTabPageScroll(benchmark::State& state) {
    auto& w = world();
    auto screen = std::make_shared<qlm::popups::FriendsPopup>("messages");
    w.layer->addChild(screen->asset());
    // Fetched once and used again after the rebuilds in the loop, so showAllMessages() has to keep
    // the same list object.
    auto* list = screen->panelList();
    for (auto _ : state) {
        // At the end of the list there is no further page to time, so the messages are rebuilt
        // with the timer stopped before the next step.
        if (list->atRightOrDownBound()) {
            state.PauseTiming();
            screen->showAllMessages();
            state.ResumeTiming();
        }
        list->scrollRightOrDown();
        // The paging step runs its 0.4 s on the frame clock.
        for (int i = 0; i < 25; ++i) w.stage.advanceFrame(1.0 / 60, nullptr);
    }
    state.counters["built"] = built(*screen);
    peak(state);
    screen->dispose();
}

}  // namespace

BENCHMARK(BM_MessagesTabRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesTabPageScroll)->Unit(benchmark::kMillisecond);
