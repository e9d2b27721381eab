/*
 * Draws one row of the quest log from a state computed once, in the constructor, and forwards its
 * two kinds of click to listeners set by the owner. The tile decides nothing about the quest
 * itself: it passes itself to the listener, and the log acts. A changed quest needs a new tile.
 */
#include "qlm/popups/QuestListTile.h"

#include <stdexcept>

#include "com/tarnwick/ui/UiLibraries.h"
#include "qlm/popups/QuestConversationPopup.h"
#include "qlm/quest/QLMQuestAction.h"

namespace qlm::popups {

using tarnwick::ui::AnimButtonEvent;

namespace {
std::shared_ptr<rt::DisplayObject> tileMovie() {
    auto movie = tarnwick::ui::UiLibraries::create(std::string(QuestConversationPopup::LIBRARY),
                                                   std::string(QuestListTile::SYMBOL));
    if (!movie) throw std::logic_error("[QuestListTile] the town HUD library is not loaded");
    return movie;
}
}  // namespace

QuestListTile::QuestListTile(quest::QLMQuestAction& quest, bool enabled)
    : QLMAssetWrapper(tileMovie()), _quest(&quest), _state(QuestLogRows::rowState(quest, enabled)) {
    if (auto locked = child("Locked")) {
        locked->setVisible(_state.locked);
        // The locked cover lets touches through to the rollover, so a locked row can still answer
        // a click.
        locked->setTouchable(false);
    }
    ui::QLMTextField::Style style;
    style.outline = false;
    _titleTxt = ui::QLMTextField::create(child("QuestTitleText"), quest.title(), style);
    if (auto box = child("QuestStatusText")) box->setVisible(false);
    _statusTxt = ui::QLMTextField::create(child("QuestStatusText"), _state.status, style);
    if (auto banner = child("Dembanger")) banner->setVisible(_state.banner);
    for (const char* hidden : {"ExpirationClock", "QuestExpirationText"})
        if (auto c = child(hidden)) c->setVisible(false);
    // The names must match exactly; when none equals the state's icon name, all icons are hidden.
    if (auto background = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child("CharacterBackground")))
        for (const auto& icon : background->children())
            icon->setVisible(icon->name() == _state.characterIcon);
    if (auto arrow = child("ArrowBtn")) {
        _arrow = std::make_unique<ui::QLMButton>(arrow);
        // The arrow takes no touches of its own; the row's click comes from the rollover.
        arrow->setTouchable(false);
    }
    if (auto rollover = child("QuestRollover")) {
        _rollover = std::make_unique<ui::QLMButton>(rollover);
        _subs += _rollover->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            // Listeners are optional: the log gives locked rows no claim listener, so an unset one
            // is ignored.
            if (_onClick) _onClick(*this);
        });
    }
    if (auto reward = child("GetRewardBtn")) {
        // The button is built even without a label, with empty text, and is then hidden.
        _reward = std::make_unique<ui::ScaledTextButton>(reward, _state.label.value_or(""));
        reward->setVisible(_state.label.has_value());
        _subs += _reward->addEventListener(AnimButtonEvent::BUTTON_CLICK, [this](rt::Event&) {
            if (_onClaim) _onClaim(*this);
        });
    }
}

QuestListTile::~QuestListTile() = default;

void QuestListTile::disableButtons() {
    // The cast gives the three pointers one common type, which the braced list needs; parts that
    // the art lacks are null and skipped.
    for (auto* b : {static_cast<ui::QLMButton*>(_reward.get()), _arrow.get(), _rollover.get()})
        if (b) b->disable();
}

void QuestListTile::enableButtons() {
    for (auto* b : {static_cast<ui::QLMButton*>(_reward.get()), _arrow.get(), _rollover.get()})
        if (b) b->enable();
}

// Listeners are cleared first, so a late click cannot reach a log that is closing. The buttons
// leave their assets alone because those are parts of the tile's own movie.
void QuestListTile::onDispose() {
    _onClick = nullptr;
    _onClaim = nullptr;
    for (auto* b : {static_cast<ui::QLMButton*>(_reward.get()), _arrow.get(), _rollover.get()})
        if (b) b->disposeButtonButNotAsset();
    _titleTxt.reset();
    _statusTxt.reset();
    QLMAssetWrapper::onDispose();
}

}  // namespace qlm::popups
