/*
 * Fills a town HUD movie with one quest's texts, icon, progress and task rows, and carries a paid
 * task skip from question to result. The constructor binds the art's parts; initialize() must then
 * succeed before rows exist, since it sets the quest that the rest reads. A skip runs from
 * askAboutSkip() to processSkipChoice(), through the host to the server, and comes back in
 * onSkipBought(), which redraws rows and fill. When that leaves no task open, the popup raises its
 * fast-claim flag and closes itself.
 */
#include "qlm/popups/QuestDetailsPopup.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "com/tarnwick/quest/QuestDispatcher.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/popups/QuestRewardText.h"
#include "qlm/quest/QLMQuestEngine.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;
using tarnwick::utils::Localization;

namespace {
// Runs as the base-class argument, before any member of the popup exists, so a missing library
// ends construction with an exception and later code can rely on asset().
std::shared_ptr<rt::DisplayObject> detailsMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(std::string(QuestConversationPopup::LIBRARY),
                                                   std::string(QuestDetailsPopup::SYMBOL));
    if (!movie) throw std::logic_error("[QuestDetailsPopup] the town HUD library is not loaded");
    return movie;
}

std::shared_ptr<rt::DisplayObject> part(const rt::DisplayObject& movie, std::string_view name) {
    return tarnwick::core::AnimMovieWrapper::findChild(movie, std::string(name));
}

// The size test comes first because this form of std::equal reads as many characters of b as a
// has. The lambda takes unsigned char since std::tolower is undefined for negative char values.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The placeholder hidden and a text field of its box in its place, left- and top-aligned.
std::shared_ptr<ui::QLMTextField> textIn(const rt::DisplayObject& movie, std::string_view name,
                                         rt::HAlign h = rt::HAlign::Left) {
    auto placeholder = part(movie, name);
    // Art without this part gives a null field, which is why initialize() tests each field before
    // setting its text.
    if (!placeholder) return nullptr;
    ui::QLMTextField::Style style;
    style.outline = false;
    style.vAlign = rt::VAlign::Top;
    style.hAlign = h;
    auto text = ui::QLMTextField::create(placeholder, "", style);
    placeholder->setVisible(false);
    text->setTouchable(false);
    return text;
}
}  // namespace

QuestDetailsPopup::QuestDetailsPopup(quest::QLMQuestEngine& engine, const IRewardNames& names,
                                     QuestDetailsHost& host)
    : QLMPopup(detailsMovie(), std::nullopt, 1, false), _engine(&engine), _names(&names), _host(&host) {
    const auto& m = *asset();
    _fadeLayer = spreadFadeLayer(m);
    if (auto closeMovie = part(m, "Close_btn")) {
        _closeBtn = std::make_unique<ui::QLMButton>(closeMovie);
        _subs += _closeBtn->addEventListener(AnimButtonEvent::BUTTON_CLICK,
                                             [this](rt::Event&) { closeAndReopenQuestList(); });
    }
    _descriptionTxt = textIn(m, "QuestDescriptionText");
    _rewardTxt = textIn(m, "CompletionRewardText");
    _chapterTxt = textIn(m, "ChapterTitleText");
    _titleTxt = textIn(m, "QuestTitleText", rt::HAlign::Center);
    _fill = part(m, "Timer");
    // Shown again after the roses list: the popup may be disposed once more.
    _arrival =
        asset()->addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event&) { dontDispose = false; });
}

QuestDetailsPopup::~QuestDetailsPopup() = default;

// Sets _quest even when the lookup fails, so after a false result drawFill() and onSkipBought()
// stop at their null tests. The fast-claim flag is cleared here, so a reused popup does not carry
// over the earlier quest's result.
bool QuestDetailsPopup::initialize(const std::string& questId) {
    _quest = _engine->getQuestByID(questId);
    _fastClaim = false;
    if (!_quest) return false;
    auto& loc = Localization::instance();
    const auto& m = *asset();
    if (auto characters = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(part(m, "Character")))
        for (const auto& c : characters->children()) c->setVisible(sameName(c->name(), _quest->character()));
    // A missing header element reads as an empty string; the localization is then not asked, and
    // the default text below takes over. The same default covers a key whose translation is empty.
    std::string header = _quest->actionXml().child_value("header");
    std::string description = header.empty() ? std::string() : loc.getString(header);
    if (description.empty()) description = "Default text. 'header' field is blank in the master data!";
    if (_descriptionTxt) _descriptionTxt->setText(description);
    if (_rewardTxt)
        _rewardTxt->setText(loc.getString("QUESTS_COMPLETE_REWARD",
                                          {{"reward", QuestRewardText::makeRewardString(*_quest, *_names)}}));
    if (_chapterTxt) _chapterTxt->setText(loc.getString("QUESTS_CHAPTER", {{"title", _quest->title()}}));
    if (_titleTxt) _titleTxt->setText(_quest->title());
    drawFill();
    if (auto frame = part(m, "RewardIcon")) QuestRewardText::showRewardIcon(*frame, *_quest, *_names);
    makeTaskRows();
    return true;
}

namespace {
// Without the element pugixml returns a null node, which tests false and whose text reads as
// empty, so callers need no extra check.
pugi::xml_node costElement(const quest::QLMAction& task) {
    return task.actionXml().child("premiumCost");
}
}  // namespace

// The price is read twice: as text for the display and as a number for the check against the
// player's roses. A premiumCost of 5 shows "5" and gives cost() 5; with no such element no price
// is passed on and cost() is 0. The task is kept by pointer and must outlive the confirmation.
BuyQuestSkipPopup::BuyQuestSkipPopup(quest::QLMAction& task)
    : GenericSmallPopup(
          Localization::instance().getString(task.details()),
          Localization::instance().getString("QUESTS_SKIP_POPUP"),
          Localization::instance().getString("QUESTS_SKIP"),
          costElement(task) ? std::optional<std::string>(costElement(task).child_value()) : std::nullopt,
          "Roses"),
      _task(&task),
      _cost(costElement(task).text().as_int(0)) {}

void QuestDetailsPopup::askAboutSkip(quest::QLMAction& task) {
    _skipPopup = std::make_shared<BuyQuestSkipPopup>(task);
    // The listener holds the confirmation weakly: a strong pointer inside the confirmation's own
    // listener would keep it alive through itself. _skipPopup is the owner here.
    std::weak_ptr<BuyQuestSkipPopup> weak = _skipPopup;
    _skipClosed =
        _skipPopup->addEventListener(tarnwick::ui::AnimPopupEvent::POPUP_CLOSE, [this, weak](rt::Event&) {
            if (auto popup = weak.lock()) processSkipChoice(*popup);
        });
    addOverlay(_skipPopup);
}

// Acts on the OK choice alone; closing the confirmation in another way changes nothing. A price
// equal to the balance passes, so 5 roses buy a skip of 5, while 4 roses lead to the roses list
// and no server call.
void QuestDetailsPopup::processSkipChoice(const BuyQuestSkipPopup& confirmation) {
    if (confirmation.choice() != std::string(ui::GenericSmallPopup::OK)) return;
    int cost = confirmation.cost();
    if (cost > _host->roses()) {
        _host->showRoses();
        return;
    }
    // Just the id travels with the request; onSkipBought() looks the task up again when the answer
    // arrives.
    std::string taskId = confirmation.task().id();
    // The answer may come after the popup is gone: it holds the popup weakly.
    std::weak_ptr<QuestDetailsPopup> weak = std::static_pointer_cast<QuestDetailsPopup>(shared_from_this());
    _host->buyQuestAction(taskId, [weak, taskId](const std::string& code) {
        if (auto self = weak.lock(); self && !self->isDisposed()) self->onSkipBought(taskId, code);
    });
    _host->trackSkip(taskId, cost);
}

// "NONE" is the code for success. Any other code opens the roses list and leaves roses, task and
// rows as they were.
void QuestDetailsPopup::onSkipBought(const std::string& taskId, const std::string& code) {
    if (code != "NONE") {
        _host->showRoses();
        return;
    }
    // The engine may no longer know the id, or may hold an action of another type under it; the
    // cast then gives null and no price is taken.
    auto* task = dynamic_cast<quest::QLMAction*>(_engine->getAction(taskId));
    if (!task || !_quest) return;
    _host->takeSkipPrice(task->premiumCost());
    quest::QLMQuestEvent bought(task);
    tarnwick::quest::QuestDispatcher::instance().dispatchEvent(bought);
    task->execute();
    // Rows and fill are built from the tasks' completed state, so they are redrawn after
    // execute().
    makeTaskRows();
    drawFill();
    auto tasks = _quest->tasks();
    if (std::all_of(tasks.begin(), tasks.end(), [](auto* t) { return t->completed(); })) {
        // Set before close(), because the quest log reads the flag while it handles the close
        // event; set later, the log would just rebuild its rows instead of claiming.
        _fastClaim = true;
        close();
    }
}

void QuestDetailsPopup::drawFill() {
    if (!_fill || !_quest) return;
    auto tasks = _quest->tasks();
    // A quest without tasks has nothing left to do: its fill is full.
    double share = 1;
    // Cast to double before dividing, since whole numbers would give 0 until the last task. With 1
    // of 4 tasks completed the share is 0.25 and the width 277 * 0.25 = 69.25.
    if (!tasks.empty())
        share = static_cast<double>(
                    std::count_if(tasks.begin(), tasks.end(), [](auto* t) { return t->completed(); })) /
                static_cast<double>(tasks.size());
    _fill->setWidth(static_cast<float>(FILL_WIDTH * share));
}

// Needs a quest: both callers have checked _quest. Old rows leave the display list and are
// disposed before the vector drops them, so a rebuild does not stack new rows over old ones. Rows
// start at y 182 and step by 85: 182, 267, 352.
void QuestDetailsPopup::makeTaskRows() {
    for (auto& row : _rows) {
        row->asset()->removeFromParent();
        row->dispose();
    }
    _rows.clear();
    auto* c = container();
    int index = 0;
    for (auto* task : _quest->tasks()) {
        auto row = std::make_shared<QuestTaskTile>(*task, *this);
        row->asset()->setPosition(ROW_X, ROW_Y + ROW_STEP * static_cast<float>(index++));
        if (c) c->addChild(row->asset());
        _rows.push_back(row);
    }
}

void QuestDetailsPopup::disableButtons() {
    if (_closeBtn) _closeBtn->disable();
    for (auto& row : _rows) row->disableButtons();
}

void QuestDetailsPopup::enableButtons() {
    if (_closeBtn) _closeBtn->enable();
    for (auto& row : _rows) row->enableButtons();
}

// The task rows' buttons cannot be reached by name. Even "closeBtn" gives null when the art has no
// such part or the popup is disposed.
tarnwick::ui::AnimButton* QuestDetailsPopup::getButton(std::string_view name) {
    return name == "closeBtn" ? _closeBtn.get() : nullptr;
}

// Subscriptions go first, so the arrival and skip listeners, which capture this popup, do not run
// against members already released. The base class is disposed last, after the parts built on its
// movie.
void QuestDetailsPopup::onDispose() {
    _arrival = {};
    _skipClosed = {};
    _skipPopup.reset();
    for (auto& row : _rows) row->dispose();
    _rows.clear();
    if (_closeBtn) _closeBtn->dispose();
    _closeBtn.reset();
    _descriptionTxt.reset();
    _rewardTxt.reset();
    _chapterTxt.reset();
    _titleTxt.reset();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
