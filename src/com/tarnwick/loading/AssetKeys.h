// The game's table of asset ids. An id is only a key: the asset manifest entry with the same id
// says which file it names and in which tag groups it loads. A constant's text is its own name
// except for a few; QUEST_MALE, QUEST_FEMALE and WHITE_RABBIT are prefixes of sound keys that a
// number or an expression name completes.
#pragma once

#include <array>
#include <string_view>

namespace tarnwick::loading {

// Names the asset ids at compile time, so that a misspelt constant fails to build instead of
// missing a lookup at run time. Each constant is a view of a string literal, which lives as long
// as the program, so the view may be kept. AssetManifest takes ids as std::string, and a view does
// not convert to that by itself, so a caller writes std::string(AssetKeys::CONFIG). ALL repeats
// the constants in the order they are declared and has to follow them, because its initializer can
// name only members already declared.
class AssetKeys {
public:
    static constexpr std::string_view CONFIG = "CONFIG";
    // The _SWF ending is only part of the text and does not choose how the asset is loaded: the
    // type comes from the manifest entry, whose type word is checked against AssetTypes.
    static constexpr std::string_view CHARACTER_SWF = "CHARACTER_SWF";
    static constexpr std::string_view GENERIC_UI = "GENERIC_UI";
    static constexpr std::string_view ISO_HUD = "ISO_HUD";
    static constexpr std::string_view TERRAIN_SWF = "TERRAIN_SWF";
    static constexpr std::string_view UTILITY_SWF = "UTILITY_SWF";
    static constexpr std::string_view COAST_SWF = "COAST_SWF";
    // A separate key from CONFIG above. Ids are matched whole, so neither one finds the entry of
    // the other.
    static constexpr std::string_view ISO_CONFIG_XML = "ISO_CONFIG_XML";
    static constexpr std::string_view ISO_TILES_XML = "ISO_TILES_XML";
    // The text differs from the name: the manifest entry must have the id "ISO_TILE_POS_XML", and
    // an entry called "ISO_TILE_OFFSETS" would not be found through this constant.
    static constexpr std::string_view ISO_TILE_OFFSETS = "ISO_TILE_POS_XML";
    static constexpr std::string_view ISO_OBJECTS_XML = "ISO_OBJECTS_XML";
    // Not the same key as ITEMS further down, which has no ending; both are in the table and each
    // needs its own manifest entry to be found.
    static constexpr std::string_view ITEMS_XML = "ITEMS_XML";
    static constexpr std::string_view PACKS_XML = "PACKS_XML";
    static constexpr std::string_view EXPANSIONS_XML = "EXPANSIONS_XML";
    static constexpr std::string_view GRAY_MAP = "GRAY_MAP";
    static constexpr std::string_view STAFFING_XML = "STAFFING_XML";
    static constexpr std::string_view LEVEL_XML = "LEVEL_XML";
    static constexpr std::string_view SHARE_TEXT_XML = "SHARE_TEXT_XML";
    static constexpr std::string_view TOWN_IMPROVEMENT_XML = "TOWN_IMPROVEMENT_XML";
    static constexpr std::string_view ERROR_MESSAGE_XML = "ERROR_MESSAGE_XML";
    static constexpr std::string_view TUTORIAL = "TUTORIAL";
    static constexpr std::string_view LOADING_TIPS_XML = "LOADING_TIPS_XML";
    // The text is "RAID_EVENT_INFO", without the _XML ending of the name, so a search of the
    // manifest for the constant's name finds nothing.
    static constexpr std::string_view RAID_EVENT_XML = "RAID_EVENT_INFO";
    static constexpr std::string_view HOG_SCENE_XML = "HOG_SCENE_XML";
    static constexpr std::string_view HOG_SCENE_HUD = "HOG_SCENE_HUD";
    // This text is also the beginning of HINT_CIRCLE_XML. The manifest's maps compare whole
    // strings, so the shorter key does not match the longer one.
    static constexpr std::string_view HINT_CIRCLE = "HINT_CIRCLE";
    static constexpr std::string_view HINT_CIRCLE_XML = "HINT_CIRCLE_XML";
    static constexpr std::string_view INK_DROP_XML = "INK_DROP_XML";
    static constexpr std::string_view SCRIPT_XML = "SCRIPT_XML";
    // Spelt with an underscore between the words, unlike QUESTDETAILS_UI below. The two are
    // different keys, and making the spelling uniform would break the match with the manifest id.
    static constexpr std::string_view QUEST_DETAILS = "QUEST_DETAILS";
    static constexpr std::string_view NEWSPAPER_OPEN = "NEWSPAPER_OPEN";
    static constexpr std::string_view NEWSPAPER_DAILY_BONUS = "NEWSPAPER_DAILY_BONUS";
    static constexpr std::string_view ISO_MUSIC = "ISO_MUSIC";
    static constexpr std::string_view HOG_MUSIC = "HOG_MUSIC";
    // Differs from ISO_EXPANDED by more than an ending, so neither key can be made from the other
    // by adding text.
    static constexpr std::string_view ISO_EXPAND_OVER = "ISO_EXPAND_OVER";
    static constexpr std::string_view ISO_EXPANDED = "ISO_EXPANDED";
    static constexpr std::string_view COLLECT_REWARD_FLAG_ENTER = "COLLECT_REWARD_FLAG_ENTER";
    static constexpr std::string_view COLLECT_REWARD_FLAG_EXIT = "COLLECT_REWARD_FLAG_EXIT";
    // A key in its own right beside BUY_CLICK_SFX: a caller picks one of the two constants, as no
    // code here falls back from one to the other.
    static constexpr std::string_view BUY_PREMIUM_CLICK_SFX = "BUY_PREMIUM_CLICK_SFX";
    static constexpr std::string_view BUY_CLICK_SFX = "BUY_CLICK_SFX";
    static constexpr std::string_view BUILD_BEGIN_SFX = "BUILD_BEGIN_SFX";
    static constexpr std::string_view BUILD_COMPLETE_SFX = "BUILD_COMPLETE_SFX";
    static constexpr std::string_view ISO_STORE_SFX = "ISO_STORE_SFX";
    static constexpr std::string_view ISO_SELL_SFX = "ISO_SELL_SFX";
    // This key and several after it have no _SFX ending, so filtering ALL by that ending would
    // pass over them.
    static constexpr std::string_view ISO_PATH_PLACED = "ISO_PATH_PLACED";
    static constexpr std::string_view ISO_MAGICAL_PLACED = "ISO_MAGICAL_PLACED";
    static constexpr std::string_view ISO_DECORATION_PLACED = "ISO_DECORATION_PLACED";
    static constexpr std::string_view ISO_ENCHANTMENT_DOWN = "ISO_ENCHANTMENT_DOWN";
    static constexpr std::string_view ISO_ENCHANTMENT_UP = "ISO_ENCHANTMENT_UP";
    static constexpr std::string_view ISO_SELECTED = "ISO_SELECTED";
    static constexpr std::string_view QUEST_COMPLETED = "QUEST_COMPLETED";
    // The trailing underscore belongs to the text, so the completing part is added without a
    // separator: "QUEST_MALE_" and "1" give "QUEST_MALE_1". The constant's own name has no
    // underscore at the end, so the name and the text differ.
    static constexpr std::string_view QUEST_MALE = "QUEST_MALE_";
    static constexpr std::string_view QUEST_FEMALE = "QUEST_FEMALE_";
    // As a bare prefix this is in ALL too, along with the two above. Code that looks up each
    // element of ALL in the manifest must allow for these three, whose completed forms are not in
    // the table.
    static constexpr std::string_view WHITE_RABBIT = "WHITE_RABBIT_";
    static constexpr std::string_view INK_SPENT_SFX = "INK_SPENT_SFX";
    static constexpr std::string_view HOG_COMPLETE_SFX = "HOG_COMPLETE_SFX";
    static constexpr std::string_view HOG_HINT_SFX = "HOG_HINT_SFX";
    static constexpr std::string_view HOG_MISCLICK_SFX = "HOG_MISCLICK_SFX";
    // The number is inside the key, with _SFX after it, so the four HOG_FIND keys are listed in
    // full instead of being completed from a prefix as QUEST_MALE is.
    static constexpr std::string_view HOG_FIND_1_SFX = "HOG_FIND_1_SFX";
    static constexpr std::string_view HOG_FIND_2_SFX = "HOG_FIND_2_SFX";
    static constexpr std::string_view HOG_FIND_3_SFX = "HOG_FIND_3_SFX";
    static constexpr std::string_view HOG_FIND_4_SFX = "HOG_FIND_4_SFX";
    static constexpr std::string_view HOG_MAGNIFYING_GLASS_SFX = "HOG_MAGNIFYING_GLASS_SFX";
    static constexpr std::string_view HOG_MULTIPLIER_SFX = "HOG_MULTIPLIER_SFX";
    static constexpr std::string_view HOG_SWAPPER_SFX = "HOG_SWAPPER_SFX";
    static constexpr std::string_view BUTTON_CLICK_SFX = "BUTTON_CLICK_SFX";
    static constexpr std::string_view BUTTON_ROLLOVER_SFX = "BUTTON_ROLLOVER_SFX";
    static constexpr std::string_view BUTTON_DISABLED_SFX = "BUTTON_DISABLED_SFX";
    static constexpr std::string_view POPUP_SHOW_SFX = "POPUP_SHOW_SFX";
    static constexpr std::string_view POPUP_CLOSE_SFX = "POPUP_CLOSE_SFX";
    // The extra word stands in the middle of the text, so this key cannot be had by adding an
    // ending to POPUP_SHOW_SFX.
    static constexpr std::string_view POPUP_WOOD_SHOW_SFX = "POPUP_WOOD_SHOW_SFX";
    static constexpr std::string_view POPUP_WOOD_CLOSE_SFX = "POPUP_WOOD_CLOSE_SFX";
    static constexpr std::string_view WOOD_TAB_OVER = "WOOD_TAB_OVER";
    static constexpr std::string_view WOOD_TAB_CLICK = "WOOD_TAB_CLICK";
    static constexpr std::string_view ISO_SHOP_OPEN = "ISO_SHOP_OPEN";
    static constexpr std::string_view SCREEN_OPEN_SFX = "SCREEN_OPEN_SFX";
    static constexpr std::string_view SCREEN_CLOSE_SFX = "SCREEN_CLOSE_SFX";
    static constexpr std::string_view PREMIUM_SPENT = "PREMIUM_SPENT";
    // OBJECT_LIST_SLIDE below ends in the same words but is another key; the part in front has to
    // be kept when one is looked up.
    static constexpr std::string_view UI_LIST_SLIDE = "UI_LIST_SLIDE";
    static constexpr std::string_view UI_LIST_SKIP = "UI_LIST_SKIP";
    static constexpr std::string_view HOG_SHUTTER_START = "HOG_SHUTTER_START";
    static constexpr std::string_view HOG_SHUTTER_SLIDE = "HOG_SHUTTER_SLIDE";
    static constexpr std::string_view HOG_SHUTTER_DONE = "HOG_SHUTTER_DONE";
    static constexpr std::string_view APPEAL_INCREASE = "APPEAL_INCREASE";
    static constexpr std::string_view COMPLETE_ANCHOR = "COMPLETE_ANCHOR";
    static constexpr std::string_view REWARD_COINS = "REWARD_COINS";
    static constexpr std::string_view REWARD_XP = "REWARD_XP";
    // HOG_START is a separate key two lines down, and this one does not begin with it: a search
    // for either has to use the whole text.
    static constexpr std::string_view HOG_GAME_START = "HOG_GAME_START";
    static constexpr std::string_view HOG_LOADER = "HOG_LOADER";
    static constexpr std::string_view HOG_START = "HOG_START";
    static constexpr std::string_view LEVEL_UP = "LEVEL_UP";
    static constexpr std::string_view OBJECT_LIST_COMPLETE = "OBJECT_LIST_COMPLETE";
    static constexpr std::string_view OBJECT_LIST_SLIDE = "OBJECT_LIST_SLIDE";
    static constexpr std::string_view PENALTY_CLICK = "PENALTY_CLICK";
    static constexpr std::string_view SCORE_SUMMARY_COMPLETE = "SCORE_SUMMARY_COMPLETE";
    static constexpr std::string_view SCORE_SUMMARY_TALLY = "SCORE_SUMMARY_TALLY";
    static constexpr std::string_view UI_CHICKLET_ROLLOVER = "UI_CHICKLET_ROLLOVER";
    static constexpr std::string_view VISIT_FRIEND_LOAD = "VISIT_FRIEND_LOAD";
    // The short form without an ending. It names another manifest entry than ITEMS_XML, so the two
    // constants cannot be exchanged.
    static constexpr std::string_view ITEMS = "ITEMS";
    static constexpr std::string_view POPUPS = "POPUPS";
    static constexpr std::string_view CURSORS = "CURSORS";
    static constexpr std::string_view NEIGHBOR_ANIMATION = "NEIGHBOR_ANIMATION";
    // The words stand in the other order from HOG_LOADER above, and both keys exist, so check
    // which one a caller means before changing it.
    static constexpr std::string_view LOADING_HOG = "LOADING_HOG";
    static constexpr std::string_view LOADING_SCREEN = "LOADING_SCREEN";
    static constexpr std::string_view SHOP_UI = "SHOP_UI";
    static constexpr std::string_view QUESTDETAILS_UI = "QUESTDETAILS_UI";
    static constexpr std::string_view HOG_GUI = "HOG_GUI";
    // The text is just "OPTIONS", without the _UI of the name; the manifest id has to be the short
    // form.
    static constexpr std::string_view OPTIONS_UI = "OPTIONS";
    static constexpr std::string_view GENERIC_POPUP = "GENERIC_POPUP";
    static constexpr std::string_view LINKED_LIBRARY = "LINKED_LIBRARY";
    // A key added after this one must go into ALL as well, with the size raised from 111. An entry
    // without the larger size does not compile, but a larger size without the entry does, and
    // leaves an empty view at the end of the array.
    static constexpr std::string_view MINIGAMES = "MINIGAMES";

    // Every key, in table order.
    static constexpr std::array<std::string_view, 111> ALL = {
        CONFIG,
        CHARACTER_SWF,
        GENERIC_UI,
        ISO_HUD,
        TERRAIN_SWF,
        UTILITY_SWF,
        COAST_SWF,
        ISO_CONFIG_XML,
        ISO_TILES_XML,
        ISO_TILE_OFFSETS,
        ISO_OBJECTS_XML,
        ITEMS_XML,
        PACKS_XML,
        EXPANSIONS_XML,
        GRAY_MAP,
        STAFFING_XML,
        LEVEL_XML,
        SHARE_TEXT_XML,
        TOWN_IMPROVEMENT_XML,
        ERROR_MESSAGE_XML,
        TUTORIAL,
        LOADING_TIPS_XML,
        RAID_EVENT_XML,
        HOG_SCENE_XML,
        HOG_SCENE_HUD,
        HINT_CIRCLE,
        HINT_CIRCLE_XML,
        INK_DROP_XML,
        SCRIPT_XML,
        QUEST_DETAILS,
        NEWSPAPER_OPEN,
        NEWSPAPER_DAILY_BONUS,
        ISO_MUSIC,
        HOG_MUSIC,
        ISO_EXPAND_OVER,
        ISO_EXPANDED,
        COLLECT_REWARD_FLAG_ENTER,
        COLLECT_REWARD_FLAG_EXIT,
        BUY_PREMIUM_CLICK_SFX,
        BUY_CLICK_SFX,
        BUILD_BEGIN_SFX,
        BUILD_COMPLETE_SFX,
        ISO_STORE_SFX,
        ISO_SELL_SFX,
        ISO_PATH_PLACED,
        ISO_MAGICAL_PLACED,
        ISO_DECORATION_PLACED,
        ISO_ENCHANTMENT_DOWN,
        ISO_ENCHANTMENT_UP,
        ISO_SELECTED,
        QUEST_COMPLETED,
        QUEST_MALE,
        QUEST_FEMALE,
        WHITE_RABBIT,
        INK_SPENT_SFX,
        HOG_COMPLETE_SFX,
        HOG_HINT_SFX,
        HOG_MISCLICK_SFX,
        HOG_FIND_1_SFX,
        HOG_FIND_2_SFX,
        HOG_FIND_3_SFX,
        HOG_FIND_4_SFX,
        HOG_MAGNIFYING_GLASS_SFX,
        HOG_MULTIPLIER_SFX,
        HOG_SWAPPER_SFX,
        BUTTON_CLICK_SFX,
        BUTTON_ROLLOVER_SFX,
        BUTTON_DISABLED_SFX,
        POPUP_SHOW_SFX,
        POPUP_CLOSE_SFX,
        POPUP_WOOD_SHOW_SFX,
        POPUP_WOOD_CLOSE_SFX,
        WOOD_TAB_OVER,
        WOOD_TAB_CLICK,
        ISO_SHOP_OPEN,
        SCREEN_OPEN_SFX,
        SCREEN_CLOSE_SFX,
        PREMIUM_SPENT,
        UI_LIST_SLIDE,
        UI_LIST_SKIP,
        HOG_SHUTTER_START,
        HOG_SHUTTER_SLIDE,
        HOG_SHUTTER_DONE,
        APPEAL_INCREASE,
        COMPLETE_ANCHOR,
        REWARD_COINS,
        REWARD_XP,
        HOG_GAME_START,
        HOG_LOADER,
        HOG_START,
        LEVEL_UP,
        OBJECT_LIST_COMPLETE,
        OBJECT_LIST_SLIDE,
        PENALTY_CLICK,
        SCORE_SUMMARY_COMPLETE,
        SCORE_SUMMARY_TALLY,
        UI_CHICKLET_ROLLOVER,
        VISIT_FRIEND_LOAD,
        ITEMS,
        POPUPS,
        CURSORS,
        NEIGHBOR_ANIMATION,
        LOADING_HOG,
        LOADING_SCREEN,
        SHOP_UI,
        QUESTDETAILS_UI,
        HOG_GUI,
        OPTIONS_UI,
        GENERIC_POPUP,
        LINKED_LIBRARY,
        MINIGAMES,
    };
};

}  // namespace tarnwick::loading
