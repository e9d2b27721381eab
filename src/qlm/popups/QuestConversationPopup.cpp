/*
 * Plays a quest's intro or outro page by page. The constructor collects the movie's parts;
 * `initialize` must follow, as it picks the quest, builds the next button and shows the first
 * page. From then on each click on that button runs `nextPage`, which leads to `displayPage` or,
 * after the last page, to `close`. Parts that the movie lacks stay null and are skipped
 * throughout.
 */
#include "qlm/popups/QuestConversationPopup.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "com/tarnwick/core/AnimMovieWrapper.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "com/tarnwick/sound/SoundManager.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/QuestRewardText.h"
#include "qlm/quest/QLMQuestEngine.h"
#include "runtime/anim/Movie.h"

namespace qlm::popups {

using tarnwick::debug::TraceLog;
using tarnwick::ui::AnimButtonEvent;

namespace {
// A missing library throws, unlike a missing part inside the movie, which is tolerated.
std::shared_ptr<rt::DisplayObject> conversationMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(std::string(QuestConversationPopup::LIBRARY),
                                                   std::string(QuestConversationPopup::SYMBOL));
    if (!movie) throw std::logic_error("[QuestConversationPopup] the town HUD library is not loaded");
    return movie;
}

std::shared_ptr<rt::DisplayObject> part(const rt::DisplayObject& movie, const std::string& name) {
    return tarnwick::core::AnimMovieWrapper::findChild(movie, name);
}

// Compares without regard to case, so "WHITERABBIT" matches "WhiteRabbit". The sizes are tested
// first because this form of `std::equal` would read past the end of a shorter `b`. The characters
// are unsigned because `tolower` is undefined for negative values other than EOF.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::shared_ptr<ui::QLMTextField> textIn(const rt::DisplayObject& movie, const char* name, rt::VAlign v,
                                         rt::HAlign h) {
    auto placeholder = part(movie, name);
    if (!placeholder) return nullptr;
    ui::QLMTextField::Style style;
    style.vAlign = v;
    style.hAlign = h;
    style.outline = false;
    return ui::QLMTextField::create(placeholder, "", style);
}
}  // namespace

// The engine and the reward names are kept as plain pointers, so both must outlive the popup.
QuestConversationPopup::QuestConversationPopup(quest::QLMQuestEngine& engine, const IRewardNames& names)
    : QLMPopup(conversationMovie(), std::nullopt, 1, false), _engine(&engine), _names(&names) {
    const auto& m = *asset();
    _fadeLayer = spreadFadeLayer(m);
    if (auto closeMovie = part(m, "Close_btn")) {
        _closeBtn = std::make_unique<ui::QLMButton>(closeMovie);
        _subs += _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { close(); });
    }
    _characters = part(m, "Characters");
    _rewardFrame = part(m, "QuestRewardIcons");
    if (_rewardFrame) _rewardFrame->setTouchable(false);
    _contentTxt = textIn(m, "Content_txt", rt::VAlign::Top, rt::HAlign::Left);
    _rewardTxt = textIn(m, "reward_txt", rt::VAlign::Bottom, rt::HAlign::Center);
    _titleTxt = textIn(m, "Tutorial_txt", rt::VAlign::Top, rt::HAlign::Center);
}

QuestConversationPopup::~QuestConversationPopup() = default;

// Returns false when there is nothing to play: an unknown quest, or a quest without the
// conversation wanted. In the second case the button and the title have already been set up.
bool QuestConversationPopup::initialize(const std::string& questId) {
    _quest = _engine->getQuestByID(questId);
    if (!_quest) {
        TraceLog::write("[QuestConversationPopup] No quest with the id " + questId);
        return false;
    }
    // The quest's state decides the conversation: an unfinished quest plays its intro, a completed
    // one its outro with the reward.
    _intro = !_quest->completed();
    const auto& m = *asset();
    if (auto nextMovie = part(m, "Continue_btn")) {
        for (const char* child : {"GetReward", "StartQuest"})
            if (auto c = part(*nextMovie, child)) c->setVisible(false);
        _nextBtn = std::make_unique<ui::ScaledTextButton>(
            nextMovie, tarnwick::utils::Localization::instance().getString("QUESTS_NEXT"));
        _subs +=
            _nextBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) { nextPage(); });
    }
    // A first choice only; `displayPage` switches to the speaker of the page it shows.
    showOnly(_quest->character());
    if (_titleTxt) _titleTxt->setText("- " + _quest->title() + " -");
    _pages = QuestConversationPages::parse(_intro ? _quest->intro() : _quest->outro());
    _current = 0;
    if (_pages.empty()) {
        TraceLog::write("ERROR: null conversion in quest " + questId);
        return false;
    }
    displayPage(0);
    return true;
}

// Sets every child, so the previous speaker disappears. A name that matches no child, such as the
// empty speaker of a page without a marker, hides them all.
void QuestConversationPopup::showOnly(const std::string& character) {
    auto* holder = dynamic_cast<rt::DisplayObjectContainer*>(_characters.get());
    if (!holder) return;
    for (const auto& child : holder->children()) child->setVisible(sameName(child->name(), character));
}

void QuestConversationPopup::displayPage(size_t index) {
    if (index >= _pages.size()) {
        TraceLog::write("Error in NextPage (ConversationPopup)");
        if (_contentTxt) _contentTxt->setText("page " + std::to_string(index));
        return;
    }
    const auto& page = _pages[index];
    // Hidden on each page and brought back below only for the last page of an outro, so an intro
    // never shows a reward.
    if (_rewardFrame) _rewardFrame->setVisible(false);
    if (_nextBtn) _nextBtn->setText(QuestConversationPages::buttonLabel(_pages, index, _intro));
    bool last = index + 1 == _pages.size();
    if (last && !_intro && _quest) {
        if (_rewardFrame) {
            _rewardFrame->setVisible(true);
            QuestRewardText::showRewardIcon(*_rewardFrame, *_quest, *_names);
        }
        if (_rewardTxt)
            _rewardTxt->setText(tarnwick::utils::Localization::instance().getString("REWARD") + ": " +
                                QuestRewardText::makeRewardString(*_quest, *_names));
    }
    std::string voice = QuestConversationPages::voiceName(page.speaker, page.expression);
    auto& sounds = tarnwick::sound::SoundManager::instance();
    // Speakers without a registered sound stay silent, and only voices that were really started
    // are noted in `_voices`.
    if (sounds.isSoundRegistered(voice)) {
        sounds.playSfx(voice);
        _voices.push_back(voice);
    }
    if (_contentTxt) _contentTxt->setText(page.content);
    displayCharacterFrame(page.speaker, page.expression);
}

void QuestConversationPopup::displayCharacterFrame(const std::string& character, int expression) {
    // Expressions count from 1 and frames from 0, so expression 4 stops at frame 3. The visibility
    // is set after the jump, so that it applies to the frame that stays.
    if (auto* movie = dynamic_cast<rt::anim::Movie*>(_characters.get())) movie->gotoAndStop(expression - 1);
    showOnly(character);
}

// With three pages, the first two clicks show pages 1 and 2 (counted from 0) and the third closes
// the popup. An empty conversation closes at once.
void QuestConversationPopup::nextPage() {
    if (_current + 1 >= _pages.size()) {
        close();
        return;
    }
    displayPage(++_current);
}

void QuestConversationPopup::onDispose() {
    // The pointer is emptied after the disposal, so a repeated call skips the button.
    if (_closeBtn) _closeBtn->dispose();
    _closeBtn.reset();
    _titleTxt.reset();
    _contentTxt.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
