/*
 * Fills one page of the map from the scene catalogue and answers touches on its buttons. The
 * constructor places the page by its first chapter, then makes the buttons, titles and lit paths,
 * matching chapters to numbered children of the art. Thumbnails are added later by
 * createButtonImages. A click leads to a coming-soon popup, the scene's info or a purchase, and a
 * finished purchase comes back by scene id to unlock the right button.
 */
#include "qlm/popups/components/MapSection.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/QLMConstants.h"
#include "qlm/data/SceneLibrary.h"
#include "qlm/model/UserManager.h"
#include "qlm/popups/RealmsMapPopup.h"
#include "qlm/popups/SceneUnlockPurchase.h"
#include "qlm/popups/ScreenNeighbours.h"
#include "qlm/services/DatabaseService.h"
#include "runtime/display/TextureAtlas.h"

namespace qlm::popups::components {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::ui::AnimPopupEvent;
using tarnwick::utils::Localization;
using ui::QLMTextField;

namespace {

std::string upper(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

MapSection::MapSection(int firstChapter, RealmsMapPopup& map)
    : AnimMovieWrapper(tarnwick::ui::UiLibraries::create("POPUPS", "MapSection")),
      _firstChapter(firstChapter),
      _map(map),
      _purchase(map) {
    auto& movie = checkedAsset();
    // Integer division turns the first chapter into a page number: 1 gives 0, 5 gives 1, 9 gives
    // 2.
    int k = firstChapter / CHAPTERS_PER_MAP_SECTION;
    // Pages are stacked towards negative y at 95% of their height, so neighbours overlap a little.
    // At height 1000 and scale 1, page 2 sits at -1900.
    movie.setY(static_cast<float>(-0.95 * movie.height() * movie.scaleY() * k));
    if (auto cover = child("PathCover")) cover->setVisible(firstChapter == 1);
    makeButtons();
    makeTitles();
    makePaths();
}

MapSection::~MapSection() = default;

void MapSection::makeButtons() {
    const int chapters = QLMConstants::NUM_CHAPTERS;
    // Rounds the chapter count up to an even number: 7 gives 8, and 8 stays 8. A chapter above the
    // real count but within this limit appears as coming soon; beyond it the buttons are hidden.
    const int last = static_cast<int>(std::ceil(chapters / 2.0)) * 2;
    // n runs over the whole page and not per chapter: the first slot uses Scene_1 to Scene_4, the
    // second Scene_5 to Scene_8. It has to advance for hidden or absent buttons too, or later
    // chapters would land on the wrong art.
    int n = 1;
    for (int c = _firstChapter; c < _firstChapter + CHAPTERS_PER_MAP_SECTION; ++c) {
        if (c > last) {
            for (int j = 0; j < 4; ++j, ++n)
                if (auto b = child("Scene_" + std::to_string(n))) b->setVisible(false);
            continue;
        }
        auto scenes = data::SceneLibrary::instance().getScenesByChapter(data::SceneTypes::STANDARD, c);
        // Orders the chapter's scenes by cost, so the cheapest takes the first button.
        std::sort(scenes.begin(), scenes.end(),
                  [](const data::Scene& a, const data::Scene& b) { return a.appealCost < b.appealCost; });
        for (size_t j = 0; j < 4; ++j, ++n) {
            auto movie = child("Scene_" + std::to_string(n));
            if (!movie) continue;
            std::optional<data::Scene> scene;
            // A chapter with fewer than four scenes leaves this empty, and the button is then made
            // locked and without a scene.
            if (j < scenes.size()) scene = scenes[j];
            auto button = std::make_unique<MapSceneButton>(movie, std::move(scene), c > chapters);
            MapSceneButton* raw = button.get();
            // The raw pointer stays valid when _buttons grows, since the vector moves the owning
            // pointers and not the buttons. onDispose clears _subs before it destroys them.
            _subs += raw->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                           [this, raw](rt::Event&) { onButtonClick(*raw); });
            raw->setChapterIndex(c);
            _buttons.push_back(std::move(button));
        }
    }
}

void MapSection::makeTitles() {
    auto& loc = Localization::instance();
    const int chapters = QLMConstants::NUM_CHAPTERS;
    QLMTextField::Style number{.size = 28,
                               .bold = true,
                               .vAlign = rt::VAlign::Bottom,
                               .hAlign = rt::HAlign::Center,
                               .dropShadow = true};
    QLMTextField::Style name{.size = 20,
                             .bold = true,
                             .vAlign = rt::VAlign::Top,
                             .hAlign = rt::HAlign::Center,
                             .dropShadow = true};
    for (int i = 1; i <= 4; ++i) {
        // Slots count from 1: on the page that starts at chapter 5, slot 3 is chapter 7.
        int c = _firstChapter + i - 1;
        auto numberHolder = child("ChapterNumber" + std::to_string(i));
        auto nameHolder = child("ChapterName" + std::to_string(i));
        auto& numberTxt = _numbers[static_cast<size_t>(i - 1)];
        auto& nameTxt = _names[static_cast<size_t>(i - 1)];
        if (c <= chapters) {
            numberTxt = QLMTextField::create(
                numberHolder, loc.getString("CHAPTER_NUM", {{"num", std::to_string(c)}}), number);
            auto details = data::SceneLibrary::instance().getChapterDetails(c);
            nameTxt = QLMTextField::create(
                nameHolder, upper(loc.getString(details.attribute("display").as_string())), name);
        } else if (i == 1 || c == chapters + 1) {
            // Works on a copy, so centring slot 1 doesn't change the style of the other titles.
            auto style = number;
            if (i == 1) style.vAlign = rt::VAlign::Center;
            numberTxt = QLMTextField::create(numberHolder, loc.getString("MAP_TO_BE_CONT"), style);
            if (nameHolder) nameHolder->setVisible(false);
        } else {
            if (numberHolder) numberHolder->setVisible(false);
            if (nameHolder) nameHolder->setVisible(false);
        }
    }
}

void MapSection::makePaths() {
    auto& scenes = data::SceneLibrary::instance();
    for (int i = 1; i <= 4; ++i) {
        int c = _firstChapter + i - 1;
        auto chapterScenes = scenes.getScenesByChapter(data::SceneTypes::STANDARD, c);
        // any_of is false for an empty list, so a chapter without scenes also loses its lit path.
        bool anyUnlocked = std::any_of(chapterScenes.begin(), chapterScenes.end(),
                                       [&](const data::Scene& s) { return scenes.isSceneUnlocked(s); });
        if (!anyUnlocked)
            if (auto path = child("Path" + std::to_string(i) + "On")) path->setVisible(false);
    }
}

void MapSection::createButtonImages(const rt::TextureAtlas& atlas) {
    // Textures are looked up by scene id. This call may also start a button's unlock animation, so
    // it does more than set pictures.
    for (auto& b : _buttons)
        if (b->scene()) b->setSceneThumb(atlas.getTexture(b->scene()->internalID));
}

void MapSection::disableButtons() {
    for (auto& b : _buttons) b->disable();
}

void MapSection::enableButtons() {
    for (auto& b : _buttons) b->enable();
}

// Returns a pointer the section still owns, or null if no button has that scene. Buttons without a
// scene are skipped.
MapSceneButton* MapSection::getButton(const std::string& id) const {
    for (auto& b : _buttons)
        if (b->scene() && b->scene()->internalID == id) return b.get();
    return nullptr;
}

void MapSection::onButtonClick(MapSceneButton& button) {
    // Ends the hover by hand, so the button fades back before a popup covers it and doesn't depend
    // on an exit event.
    button.mouseOver = false;
    button.refreshLayer();
    auto& loc = Localization::instance();
    // Comes before the scene test, because a coming-soon button may have no scene and must still
    // answer.
    if (button.chapterIndex() > QLMConstants::NUM_CHAPTERS) {
        _map.addOverlay(std::make_shared<ui::GenericSmallPopup>(
            std::nullopt, loc.getString("MAP_COMING_SOON"), loc.getString("OK"), std::nullopt, "Gold", 10));
        return;
    }
    if (!button.scene()) return;
    // Asks the library and not the button's own lock flag, so the click follows the current unlock
    // state.
    if (data::SceneLibrary::instance().isSceneUnlocked(*button.scene())) {
        _map.showSceneInfo(&*button.scene());
        return;
    }
    // While another overlay is open, no purchase is started on top of it.
    if (_map.overlay()) return;
    _purchase.run(*button.scene(), CANT_AFFORD_FRAME, [this](const std::string& id) { unlock(id); });
}

void MapSection::unlock(const std::string& sceneId) {
    if (auto* button = getButton(sceneId)) {
        // Unlocks before the animation plays, so the crowns and the open face are already in place
        // beneath it.
        button->setLocked(false);
        button->playUnlockAnim();
    }
}

void MapSection::onDispose() {
    if (isDisposed()) return;
    // Cancelled first, because its callback captures this and would look for buttons that are
    // about to go.
    _purchase.cancel();
    _subs.clear();
    while (!_buttons.empty()) {
        _buttons.back()->dispose();
        _buttons.pop_back();
    }
    cleanUpText();
    for (auto& t : _numbers) t.reset();
    for (auto& t : _names) t.reset();
}

}  // namespace qlm::popups::components
