/*
 * Puts one named interface screen on the stage, fed with compiled content and fixed figures. The
 * constructor fills the process-wide places the toolkit reads from (stage, fonts, scale, player
 * stats, art libraries), then hands over to one show method, which adds the libraries, texts and
 * user its screen needs before it builds the popup. Popups reach the stage through the shared
 * popup manager, which is given this object's layer; the loading screen and the panel list are
 * added to the layer directly. Because so much state is global, the destructor withdraws it, and
 * its order matters.
 */
#include "UiScreens.h"

#include "EmbeddedContent.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>

#include "com/tarnwick/conf/PellSettings.h"
#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/ui/AnimPanelList.h"
#include "com/tarnwick/ui/AnimText.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/ItemLibrary.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/data/StaffingLibrary.h"
#include "qlm/hog/HOGEntryScreen.h"
#include "qlm/hog/HOGResultsScreen.h"
#include "qlm/iso/QLMIsoObjectTile.h"
#include "qlm/iso/QLMIsoObjectTileInfo.h"
#include "qlm/iso/QLMIsoObjectTileView.h"
#include "qlm/model/UserManager.h"
#include "qlm/persist/RemoteUser.h"
#include "qlm/popups/BuyGoldPopup.h"
#include "qlm/popups/BuyRosePopup.h"
#include "qlm/popups/CantAffordPopup.h"
#include "qlm/popups/LevelUpPopup.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/SalesPackPopup.h"
#include "qlm/popups/StaffingPopup.h"
#include "qlm/popups/UpsellPopup.h"
#include "qlm/popups/components/GivenThumbnails.h"
#include "qlm/popups/components/MapContent.h"
#include "qlm/ui/GenericSmallPopup.h"
#include "qlm/ui/PlayerStats.h"
#include "qlm/ui/QLMLoadingScreen.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Library.h"
#include "runtime/display/TextureAtlas.h"
#include "runtime/io/ImageCodec.h"

namespace fs = std::filesystem;

namespace quillmere {

// Fixed answers for whatever asks the current PlayerStats. The xp of 1250 lies a quarter of the
// way from 1000 to 2000. These figures are separate from the demo users built further down, so a
// change to one does not reach the other.
class UiScreens::DemoStats : public qlm::ui::PlayerStats {
public:
    long gold() const override { return 12345; }
    long roses() const override { return 250; }
    long xp() const override { return 1250; }
    long userLevelXp() const override { return 1000; }
    long nextUserLevelXp() const override { return 2000; }
    int levelForXp(long) const override { return 4; }
    long energy() const override { return 35; }
    long curAppeal() const override { return 600; }
    long itemQuantity(std::string_view) const override { return 3; }
    long masteryPoints(std::string_view) const override { return 0; }
};

namespace {

std::string readFile(const fs::path& path) {
    // Binary mode keeps the bytes of archives and pictures unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("[UiScreens] cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Goes from logical name to file in two steps: the asset map gives a path relative to the root,
// and the bytes found there become the library. The span points into a local string that lives
// only until this function returns.
std::shared_ptr<rt::anim::Library> compiledLibrary(const fs::path& root, const nlohmann::json& map,
                                                   const std::string& logical) {
    if (!map.contains(logical)) throw std::runtime_error("[UiScreens] the asset map lacks " + logical);
    std::string bytes = readFile(root / map.at(logical).get<std::string>());
    return rt::anim::Library::fromBytes(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace

// The command line checks a name here before a screen is built, and the constructor checks it
// again. A new name also needs its own branch in a show method: one added only to this list would
// fall through to the level-up popup.
bool UiScreens::known(const std::string& name) {
    return name == "small-popup" || name == "panel-list" || name == "realms-map" || name == "scene-entry" ||
           name == "scene-results" || name == "level-up" || name == "loading" || name == "hog-loading" ||
           isStoreScreen(name);
}

// Picks the names that go to showStoreScreen, where a name without a branch of its own ends at the
// sale pack.
bool UiScreens::isStoreScreen(const std::string& name) {
    return name == "rose-list" || name == "gold-cant-afford" || name == "upsell" || name == "sale-pack" ||
           name == "staffing";
}

UiScreens::UiScreens(rt::Stage& stage, const fs::path& contentRoot, const std::string& name,
                     const rt::DeviceProfile& device)
    : _stage(stage), _stats(std::make_unique<DemoStats>()) {
    // Checked before any global state is touched, so an unknown name leaves nothing behind.
    if (!known(name)) throw std::invalid_argument("[UiScreens] no screen named " + name);
    auto map = nlohmann::json::parse(readFile(contentRoot / "asset_map.json"));
    tarnwick::ui::StageContext::setStage(&stage);
    tarnwick::ui::AnimText::defaultFont = "PT Serif";
    // Set before the device's defaults, so that a scale chosen by setDefaults is not overwritten.
    tarnwick::conf::PellSettings::uiScale = 1;
    tarnwick::conf::PellSettings::setDefaults(device);
    // Only a plain pointer is handed out; this object keeps the ownership, and the destructor
    // clears the pointer before _stats is destroyed.
    qlm::ui::PlayerStats::setCurrent(_stats.get());
    // These three libraries are registered for every screen, ahead of the show methods that draw
    // on them; art for single screens is added in those methods.
    tarnwick::ui::UiLibraries::setLibrary("GENERIC_POPUP",
                                          compiledLibrary(contentRoot, map, "art/ui/GenericPopup_atf.zip"));
    tarnwick::ui::UiLibraries::setLibrary("GENERIC_UI",
                                          compiledLibrary(contentRoot, map, "art/ui/GenericUI_atf.zip"));
    tarnwick::ui::UiLibraries::setLibrary("LINKED_LIBRARY",
                                          compiledLibrary(contentRoot, map, "art/ui/LinkedLibrary_atf.zip"));
    _layer = std::make_shared<rt::Sprite>();
    stage.addChild(_layer);
    if (name == "small-popup")
        showSmallPopup();
    else if (name == "panel-list")
        showPanelList();
    else if (name == "loading" || name == "hog-loading") {
        // Comes first because the loading screen reads its tips as it is set up. The small popup
        // and the panel list use literal texts and skip this step.
        loadTexts(contentRoot, map);
        showLoadingScreen(name);
    } else if (isStoreScreen(name))
        showStoreScreen(contentRoot, map, name);
    else
        showRealmScreen(contentRoot, map, name);
}

// Fills the scene library and the localization. pugixml nodes are handles into their document, so
// the documents are members and outlast this call, while the two strings may go because
// load_buffer copies them. Slot 0 holds the scenes here, but the strings on the store screens.
void UiScreens::loadTexts(const fs::path& contentRoot, const nlohmann::json& map) {
    auto file = [&](const std::string& logical) {
        if (!map.contains(logical)) throw std::runtime_error("[UiScreens] the asset map lacks " + logical);
        return readFile(contentRoot / map.at(logical).get<std::string>());
    };
    _documents.resize(2);
    std::string scenes = file("xml/scenes.xml"), strings = file("xml/en-us/strings.xml");
    _documents[0].load_buffer(scenes.data(), scenes.size());
    _documents[1].load_buffer(strings.data(), strings.size());
    qlm::data::SceneLibrary::instance().loadSceneXml(_documents[0]);
    tarnwick::utils::Localization::instance().loadXML(_documents[1].document_element());
}

void UiScreens::showLoadingScreen(const std::string& name) {
    // The library the program carries, as the game root builds it before any download.
    qlm::ui::QLMLoadingScreen::LOADING_SCREEN = rt::embedded::LoadingScreenBytes();
    auto library = rt::anim::Library::fromBytes(qlm::ui::QLMLoadingScreen::LOADING_SCREEN);
    _loading = std::make_unique<qlm::ui::QLMLoadingScreen>(
        tarnwick::ui::UiLibraries::link(library->createMovie("LoadingScreen")));
    _layer->addChild(_loading->asset());
    _loading->loadTipXML();
    if (name == "hog-loading") {
        // This load is never reported complete: the return skips the delayed call below.
        _loading->start("hog", "scnrabbithole");
        return;
    }
    _loading->start();
    // The bar runs its second; the town is then ready and the enter button waits. The call is
    // cancelled by the destructor.
    _loadDone = tarnwick::ui::StageContext::juggler().delayCall(
        [this] {
            // Zero means that no call is pending, so the destructor does not try to remove one
            // that has already run.
            _loadDone = 0;
            _loading->signalLoadComplete();
        },
        qlm::ui::QLMLoadingScreen::RUN_SECONDS + 0.2);
}

// Serves the map, the two scene screens and the level-up popup. Libraries, texts, user and
// thumbnails are all in place before the first popup is built.
void UiScreens::showRealmScreen(const fs::path& contentRoot, const nlohmann::json& map,
                                const std::string& name) {
    auto file = [&](const std::string& logical) {
        if (!map.contains(logical)) throw std::runtime_error("[UiScreens] the asset map lacks " + logical);
        return readFile(contentRoot / map.at(logical).get<std::string>());
    };
    tarnwick::ui::UiLibraries::setLibrary("POPUPS",
                                          compiledLibrary(contentRoot, map, "art/ui/Popups_atf.zip"));
    tarnwick::ui::UiLibraries::setLibrary("HOG_GUI",
                                          compiledLibrary(contentRoot, map, "art/ui/HogGui_atf.zip"));
    loadTexts(contentRoot, map);
    qlm::persist::RemoteUser demo;
    demo.id = 1;
    demo.maxAppeal = 500;
    demo.premiumCurrency = 250;
    demo.gameCurrency = 12345;
    demo.energy = 50;
    qlm::model::UserManager::instance().setUser(qlm::model::User::fromRemoteUser(demo));
    auto atlas = qlm::popups::components::GivenThumbnails::atlasFrom(file("art/hog/Thumbnails.png"),
                                                                     file("art/hog/Thumbnails.xml"));
    // Each call makes a new thumbnail source over the same atlas, which is read once. The factory
    // shares ownership of the atlas until the destructor replaces it with null.
    qlm::popups::components::MapContent::setThumbnailSourceFactory(
        [atlas] { return std::make_unique<qlm::popups::components::GivenThumbnails>(atlas); });
    auto& manager = qlm::ui::QLMPopupManager::instance();
    manager.init(_layer);
    // Relies on loadTexts having read a scenes.xml that contains this id. It runs for all four
    // screens, though only the entry and results screens use the event made from it.
    auto scene = *qlm::data::SceneLibrary::instance().getSceneById("scnrabbithole");
    qlm::popups::events::SceneSelectEvent select(qlm::popups::events::SceneSelectEvent::SELECT_SCENE, scene,
                                                 "FIND");
    if (name == "realms-map") {
        manager.showPopup(std::make_shared<qlm::popups::RealmsMapPopup>());
    } else if (name == "scene-entry") {
        auto entry = std::make_shared<qlm::hog::HOGEntryScreen>(select);
        entry->setFullscreen();
        manager.showPopup(entry);
    } else if (name == "scene-results") {
        auto results = std::make_shared<qlm::hog::HOGResultsScreen>(
            select, qlm::hog::HOGResultsScreen::Play{12345, 300, 150, 2000, 0, 14345}, nullptr, nullptr);
        results->setFullscreen();
        manager.showPopup(results);
    } else {
        // The same level that DemoStats gives for any xp.
        manager.showPopup(std::make_shared<qlm::popups::LevelUpPopup>(4));
    }
}

void UiScreens::showStoreScreen(const fs::path& contentRoot, const nlohmann::json& map,
                                const std::string& name) {
    // A std::function rather than a plain lambda type, because showStaffing takes it as a
    // parameter. It refers to this call's arguments and must not be kept.
    std::function<std::string(const std::string&)> file = [&](const std::string& logical) {
        if (!map.contains(logical)) throw std::runtime_error("[UiScreens] the asset map lacks " + logical);
        return readFile(contentRoot / map.at(logical).get<std::string>());
    };
    // Kept for showStaffing, which loads one more library and receives neither of them as an
    // argument.
    _contentRoot = contentRoot;
    _map = map;
    tarnwick::ui::UiLibraries::setLibrary("SHOP_UI",
                                          compiledLibrary(contentRoot, map, "art/ui/ShopUI_atf.zip"));
    _documents.resize(3);
    std::string strings = file("xml/en-us/strings.xml"), items = file("xml/items.xml"),
                packs = file("xml/packs.xml");
    _documents[0].load_buffer(strings.data(), strings.size());
    _documents[1].load_buffer(items.data(), items.size());
    _documents[2].load_buffer(packs.data(), packs.size());
    tarnwick::utils::Localization::instance().loadXML(_documents[0].document_element());
    auto& library = qlm::data::ItemLibrary::instance();
    library.loadItemXml(_documents[1]);
    library.loadPackXml(_documents[2]);
    // The platform's prices of the sample store items.
    auto store = nlohmann::json::parse(
        map.contains("platform/store_items.json") ? file("platform/store_items.json") : "[]", nullptr, false);
    // Stays empty when the map has no price file or the file is not valid JSON, since the parse is
    // told not to throw. A mapped file that cannot be opened still throws, and so does an entry
    // that is not an object.
    std::vector<qlm::data::BuyableItem> prices;
    if (store.is_array())
        for (auto& i : store)
            prices.push_back({i.value("name", ""), i.value("salePercent", 0.0), i.value("baseCost", 0.0)});
    library.setBuyableItems(prices);
    qlm::persist::RemoteUser demo;
    demo.id = 1;
    // The can't-afford overlay below is passed the same 3 beside a 4; change them together, or the
    // overlay and the user disagree.
    demo.premiumCurrency = 3;
    demo.gameCurrency = 12345;
    demo.energy = 30;
    qlm::model::UserManager::instance().setUser(qlm::model::User::fromRemoteUser(demo));
    auto& manager = qlm::ui::QLMPopupManager::instance();
    manager.init(_layer);
    if (name == "rose-list") {
        manager.showPopup(std::make_shared<qlm::popups::BuyRosePopup>());
    } else if (name == "gold-cant-afford") {
        auto gold = std::make_shared<qlm::popups::BuyGoldPopup>();
        manager.showPopup(gold);
        // The overlay belongs to the gold popup, so that popup is shown first.
        gold->addOverlay(std::make_shared<qlm::popups::CantAffordPopup>("Purse of Gold", true, 4, 3));
    } else if (name == "upsell") {
        auto roses = std::make_shared<qlm::popups::BuyRosePopup>();
        manager.showPopup(roses);
        // Without this pack in the item data, the rose popup stands alone.
        if (auto* pack = library.getItemByName("premiumWithSunGemPack63"))
            roses->addOverlay(std::make_shared<qlm::popups::UpsellPopup>(*pack));
    } else if (name == "staffing") {
        showStaffing(file);
    } else if (auto* pack = library.getItemByName("DailySaleExplorer")) {
        // Reached by sale-pack, the one store name without a test of its own; nothing is shown if
        // the item is missing.
        manager.showPopup(std::make_shared<qlm::popups::SalesPackPopup>(*pack));
    }
}

// The second chapter's beacon with a friend who took a post, a hired post and an open one.
void UiScreens::showStaffing(const std::function<std::string(const std::string&)>& file) {
    tarnwick::ui::UiLibraries::setLibrary("ISO_HUD",
                                          compiledLibrary(_contentRoot, _map, "art/ui/IsoHud_atf.zip"));
    // Slots 0 to 2 were filled by showStoreScreen, the only caller; the staffing document takes
    // the fourth.
    _documents.resize(4);
    std::string staffing = file("xml/staffing.xml");
    _documents[3].load_buffer(staffing.data(), staffing.size());
    auto& staff = qlm::data::StaffingLibrary::instance();
    staff.setStaffingXml(_documents[3]);
    auto landmark = staff.getPositionsForTileId("lighthouse");
    int positions = 0;
    for ([[maybe_unused]] auto p : landmark.children("Position")) ++positions;
    qlm::persist::StaffingRequirement req;
    req.id = 1;
    // The optional tile, and then its item, must be given a value before the id inside can be set.
    req.isoTile = qlm::persist::RemoteIsoTile{};
    req.isoTile->item = qlm::persist::RemoteItem{};
    req.isoTile->item->internalId = "lighthouse";
    qlm::persist::MessageCenterStaffingResponse yes;
    // The same id as the friend's socialId below, which is what ties the accepted answer to a
    // name.
    yes.receiverId = "2001";
    yes.response = true;
    qlm::persist::UserHelpRequest help;
    help.messageCenterResponses = {yes};
    req.helpRequests = {help};
    req.boughtStaff = {qlm::persist::BoughtStaff{1, 1, std::nullopt}};
    staff.setReqs(std::vector<qlm::persist::StaffingRequirement>{req});
    // Relies on the user that showStoreScreen set before calling here.
    auto& user = *qlm::model::UserManager::instance().user();
    qlm::persist::QLMFriend friendRecord;
    friendRecord.socialId = "2001";
    friendRecord.displayName = "Wren Hollow";
    user.friends = {friendRecord};
    // At least three positions, so that the friend, the hired post and an open one all have a
    // place: a count of 0 from the XML gives 3, a count of 5 stays 5.
    auto info = std::make_shared<qlm::iso::QLMIsoObjectTileInfo>(
        "object", "lighthouse", tarnwick::utils::Localization::instance().getString("lighthouse"), "", 1, 0,
        false, 400, 500, 0, 2, 2, std::vector<std::string>{"beacon"}, std::max(positions, 3));
    auto tile = std::make_shared<qlm::iso::QLMIsoObjectTile>(1, 1, info);
    // Must follow setReqs, so that the requirement registered above is there to be picked up.
    tile->updateStaffingRequirement();
    qlm::popups::StaffingPopup::open(std::make_shared<qlm::iso::QLMIsoObjectTileView>(tile));
}

// Takes things down from the users to what they use. The delayed call goes before the loading
// screen it would signal, and the stage context is cleared last because the juggler is reached
// through it. Members are destroyed only after this body, so _stats is still alive when its
// pointer is withdrawn.
UiScreens::~UiScreens() {
    if (_list) _list->dispose();
    if (_loadDone) tarnwick::ui::StageContext::juggler().removeByID(_loadDone);
    if (_loading) _loading->dispose();
    qlm::ui::QLMPopupManager::instance().dispose();
    qlm::popups::components::MapContent::setThumbnailSourceFactory(nullptr);
    // In main the teardown guard resets the singleton registry before this destructor runs, so the
    // user manager may already be gone; hence the question before instance() is called.
    if (qlm::model::UserManager::exists()) qlm::model::UserManager::instance().setUser(std::nullopt);
    // Empties the whole stage, not just this object's layer.
    _stage.removeChildren(0, -1, true);
    qlm::ui::PlayerStats::setCurrent(nullptr);
    // The popup manager lives to the end of the process, past the stage.
    tarnwick::ui::StageContext::setStage(nullptr);
}

void UiScreens::showSmallPopup() {
    qlm::ui::QLMPopupManager::instance().init(_layer);
    auto popup = std::make_shared<qlm::ui::GenericSmallPopup>(
        "Unlock the scene?", "Spend roses to open it now.", "OK", "25", "Roses", 3);
    // Background and top bar are set before showPopup, so the popup is complete when the manager
    // receives it.
    popup->background = std::string(qlm::ui::QLMPopupManager::TINT);
    popup->topbarId = std::string(qlm::ui::QLMPopupManager::MAP_TOP);
    qlm::ui::QLMPopupManager::instance().showPopup(popup);
}

void UiScreens::showPanelList() {
    auto frame = std::make_shared<rt::Sprite>();
    frame->setPosition(200, 200);
    // Scaling the frame scales the whole list, so the cells below are built in unscaled units.
    frame->setScale(static_cast<float>(tarnwick::conf::PellSettings::uiScale));
    _layer->addChild(frame);
    _list = std::make_unique<tarnwick::ui::AnimPanelList>(frame, 2, 4);
    auto lib = tarnwick::ui::UiLibraries::library("GENERIC_UI");
    for (int i = 0; i < 13; ++i) {
        auto cell = std::make_shared<rt::Sprite>();
        auto plate = lib->createImage("CurrencyPlate");
        // Plate and label both get their pivot at half the plate's size, so they share the cell's
        // origin as their centre and the number sits in the middle of the plate.
        plate->setPivotX(plate->width() / 2);
        plate->setPivotY(plate->height() / 2);
        cell->addChild(plate);
        auto label = tarnwick::ui::AnimText::create(nullptr, std::to_string(i + 1),
                                                    {.size = 28, .color = 0xFFFFFF, .bold = true});
        label->setSize(plate->width(), plate->height());
        label->setPivotX(plate->width() / 2);
        label->setPivotY(plate->height() / 2);
        label->setHAlign(rt::HAlign::Center);
        label->setVAlign(rt::VAlign::Center);
        cell->addChild(label);
        _list->addPanel(std::make_shared<tarnwick::core::AnimMovieWrapper>(cell));
    }
    // Called once, after all 13 panels are in the list.
    _list->refreshMask();
}

}  // namespace quillmere
