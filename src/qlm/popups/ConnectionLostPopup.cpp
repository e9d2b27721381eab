/*
 * Keeps two lists of failed requests, one for database operations and one for platform tokens,
 * plus a flag for failed downloads. The static track functions create the screen on demand and add
 * or update entries; events from the database service and the platform then update or remove them.
 * After most changes recalculateTime picks the face to show, and checkForClose closes the screen
 * once both lists are empty and the flag is down. Retry works on copies of the lists, since
 * sending may change the live ones. An entry's inFlight flag keeps Retry from sending a request
 * that is still under way.
 */
#include "qlm/popups/ConnectionLostPopup.h"

#include <algorithm>
#include <cmath>

#include "com/halcyra/platform/P2.h"
#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/events/DatabaseOperationEvent.h"
#include "qlm/popups/LoaderPopupParts.h"
#include "qlm/services/DatabaseService.h"
#include "qlm/ui/QLMPopupManager.h"
#include "runtime/anim/Movie.h"

namespace qlm::popups {

using events::DatabaseOperationEvent;
using halcyra::platform::PlatformRemoteEvent;
using services::DatabaseService;
using tarnwick::ui::StageContext;

namespace {

// Holds the single screen, or null while there is none. The first call also registers a reset with
// the singleton registry, so that a registry reset lets go of the screen too.
std::shared_ptr<ConnectionLostPopup>& slot() {
    static std::shared_ptr<ConnectionLostPopup> screen;
    static bool registered = false;
    if (!registered) {
        registered = true;
        tarnwick::core::SingletonRegistry::add("qlm::popups::ConnectionLostPopup", [] { slot().reset(); });
    }
    return screen;
}

ui::QLMTextField::Style statusStyle() {
    ui::QLMTextField::Style s;
    s.font = "PT Serif";
    s.size = 38;
    s.color = 0xFFFFFF;
    s.bold = true;
    s.outline = false;
    s.vAlign = rt::VAlign::Center;
    s.hAlign = rt::HAlign::Center;
    return s;
}

}  // namespace

// Creates the screen if there is none. The slot is filled before the popup is shown, so a failure
// reported while it is being shown finds this screen and doesn't open a second one. It must be
// owned by a shared_ptr, because close() and the retry handler lock weak_from_this().
ConnectionLostPopup& ConnectionLostPopup::instance() {
    auto& screen = slot();
    if (!screen) {
        screen = std::make_shared<ConnectionLostPopup>();
        ui::QLMPopupManager::instance().showAtDeepest(screen);
    }
    return *screen;
}

std::shared_ptr<ConnectionLostPopup> ConnectionLostPopup::current() {
    return slot();
}

bool ConnectionLostPopup::isInstantiated() {
    return slot() != nullptr;
}

// Reads the slot directly, so asking never opens a screen.
bool ConnectionLostPopup::isTrackingPlatform(const rt::AsyncTokenPtr& token) {
    auto& screen = slot();
    return screen && token && screen->findPlatform(token.get()) != nullptr;
}

void ConnectionLostPopup::trackDBOperation(const services::DatabaseOperationPtr& operation,
                                           const services::DatabaseCallback& callback, int retriesLeft) {
    // Checked before instance(), because that call would open the screen with nothing to follow.
    if (!operation) return;
    instance().trackOperation(operation, callback, retriesLeft);
}

void ConnectionLostPopup::trackPlatformOperation(const rt::AsyncTokenPtr& currentToken,
                                                 const rt::AsyncTokenPtr& oldToken, int retriesLeft,
                                                 const halcyra::platform::ResultHandler& handler) {
    if (!currentToken) return;
    instance().trackPlatform(currentToken, oldToken, retriesLeft, handler);
}

// Adds no entry: the flag alone holds the screen open until Retry clears it. If no followed
// request has retries left, the lost face appears at once.
void ConnectionLostPopup::trackLoadingError() {
    auto& screen = instance();
    screen._wasLoadingError = true;
    screen.recalculateTime();
}

ConnectionLostPopup::ConnectionLostPopup()
    : QLMPopup(loaderMovie(SYMBOL, "ConnectionLostPopup"), std::nullopt, 1, false) {
    setModal(true);
    auto& l10n = tarnwick::utils::Localization::instance();
    buildBackdrop();
    _status = textOver(*asset(), "ReconnectingTxt", "", statusStyle());
    if (_status) _status->setTouchable(false);
    if (auto button = child("RetryBtn")) {
        std::string label = l10n.getString("CONNECTION_RETRY_BTN");
        // A missing translation falls back to an English label, so the button never appears blank.
        _retry = std::make_unique<ui::ScaledTextButton>(button, label.empty() ? "Retry" : label, 20);
        if (auto& text = _retry->buttonText()) text->setY(text->y() - 2);
        _subs += _retry->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                          [this](rt::Event&) { onRetryClicked(); });
    }
    _stopwatch = child("Stopwatch");

    auto& db = DatabaseService::instance();
    // These listeners go into _links and not _subs, because close() must silence them at once
    // while the button's listener stays until disposal.
    _links += db.addEventListener(DatabaseOperationEvent::OPERATION_REATTEMPTED, [this](rt::Event& e) {
        auto& ev = static_cast<DatabaseOperationEvent&>(e);
        onReattempted(ev.currentOperation, ev.oldOperation, ev.numberOfRetriesLeft);
    });
    _links += db.addEventListener(DatabaseOperationEvent::OPERATION_RESPONDED, [this](rt::Event& e) {
        onDBResponded(static_cast<DatabaseOperationEvent&>(e).currentOperation);
    });
    if (auto* platform = halcyra::platform::P2::instance().platform())
        _links +=
            platform->addEventListener(PlatformRemoteEvent::PLATFORM_REMOTE_RESPONDED, [this](rt::Event& e) {
                onPlatformResponded(static_cast<PlatformRemoteEvent&>(e).currentToken());
            });
    if (auto* platform = halcyra::platform::P2::instance().platform())
        _links += platform->addEventListener(
            PlatformRemoteEvent::PLATFORM_REMOTE_FAULT,
            [this](rt::Event& e) { onPlatformFault(static_cast<PlatformRemoteEvent&>(e)); });
    // Starts with an empty status text; the track call that created the screen goes on to set the
    // real one through recalculateTime.
    setReconnecting(true);
}

ConnectionLostPopup::~ConnectionLostPopup() = default;

// Runs at construction and again on each resize, replacing the old quad, since its size depends on
// the stage and on the popup's scale.
void ConnectionLostPopup::buildBackdrop() {
    auto* box = container();
    if (!box) return;
    if (_backdrop) _backdrop->removeFromParent(true);
    // The whole view in this popup's own coordinates, whatever its scale and place.
    rt::Point topLeft = asset()->globalToLocal({0, 0});
    // For example, with the popup at (100, 50) and scale 2 on an 800 by 600 stage, the corners
    // become (-50, -25) and (350, 275). The quad is then 400 by 300 in local units, which covers
    // the stage once scaled. The lower limit of 1 keeps its sides positive.
    rt::Point bottomRight = asset()->globalToLocal({StageContext::stageWidth(), StageContext::stageHeight()});
    _backdrop = std::make_shared<rt::Quad>(std::max(1.0f, bottomRight.x - topLeft.x),
                                           std::max(1.0f, bottomRight.y - topLeft.y), 0x000000);
    _backdrop->setAlpha(0.7f);
    _backdrop->setPosition(topLeft.x, topLeft.y);
    // Index 0 puts the quad behind the rest of the popup's content.
    box->addChildAt(_backdrop, 0);
}

void ConnectionLostPopup::handleResize() {
    QLMPopup::handleResize();
    buildBackdrop();
}

// Matches by object identity, not by operation name. The pointer leads into the vector, so it is
// good only until the next insertion or erasure; the same holds for findPlatform.
ConnectionLostPopup::DBEntry* ConnectionLostPopup::findDB(const services::DatabaseOperation* operation) {
    auto it = std::find_if(_db.begin(), _db.end(),
                           [operation](const DBEntry& e) { return e.operation.get() == operation; });
    return it == _db.end() ? nullptr : &*it;
}

ConnectionLostPopup::PlatformEntry* ConnectionLostPopup::findPlatform(const rt::AsyncToken* token) {
    auto it = std::find_if(_platform.begin(), _platform.end(),
                           [token](const PlatformEntry& e) { return e.token.get() == token; });
    return it == _platform.end() ? nullptr : &*it;
}

size_t ConnectionLostPopup::attemptsOnTheirWay() const {
    auto onItsWay = [](const auto& e) { return e.inFlight; };
    return static_cast<size_t>(std::count_if(_db.begin(), _db.end(), onItsWay) +
                               std::count_if(_platform.begin(), _platform.end(), onItsWay));
}

void ConnectionLostPopup::trackOperation(const services::DatabaseOperationPtr& operation,
                                         const services::DatabaseCallback& callback, int retriesLeft) {
    // A call already followed is kept up to date by the link's re-send announcements; this fault
    // ends the attempt that was on its way.
    if (DBEntry* entry = findDB(operation.get())) {
        entry->inFlight = false;
        return;
    }
    // The entry starts with no attempt under way, since it is a failure that brings the call here.
    // Retry may therefore send it.
    _db.push_back({operation, callback, retriesLeft, false});
    recalculateTime();
}

// Looks first for an entry under the old token, then for one under the current token, and adds a
// new entry only if neither exists. A current token that differs from the old one marks an attempt
// under way. For example, old A with current B and 2 retries moves the entry from A to B in
// flight; A with A and 0 retries leaves it waiting for Retry.
void ConnectionLostPopup::trackPlatform(const rt::AsyncTokenPtr& current, const rt::AsyncTokenPtr& old,
                                        int retriesLeft, const halcyra::platform::ResultHandler& handler) {
    if (PlatformEntry* entry = old ? findPlatform(old.get()) : nullptr) {
        // The request was re-sent: its entry follows the new token with the handler it had.
        if (current != old) {
            // The new token may already have an entry of its own. Moving the old entry onto it
            // would leave two entries for one request, so the existing one takes over the old
            // entry's handler and the old entry is erased. The handler has to be copied before the
            // erase, which shifts the elements.
            if (PlatformEntry* stale = findPlatform(current.get()); stale && stale != entry) {
                stale->retries = retriesLeft;
                stale->inFlight = true;
                stale->handler = entry->handler;
                _platform.erase(_platform.begin() + (entry - _platform.data()));
                recalculateTime();
                return;
            }
            entry->token = current;
        }
        entry->retries = retriesLeft;
        entry->inFlight = current != old;
    } else if (PlatformEntry* known = findPlatform(current.get())) {
        // The entry keeps the handler it was registered with; the one passed in is not used here.
        known->retries = retriesLeft;
        known->inFlight = current != old;
    } else {
        // A new token for an old one means the client re-sent it; the same token, that it gave up.
        _platform.push_back({current, handler, retriesLeft, current != old});
    }
    recalculateTime();
}

// Finds the entry by the old operation and ignores calls that are not followed. When the same
// object is sent again, the entry stays under its key and just the count and the inFlight flag
// change.
void ConnectionLostPopup::onReattempted(const services::DatabaseOperationPtr& current,
                                        const services::DatabaseOperationPtr& old, int retriesLeft) {
    DBEntry* entry = old ? findDB(old.get()) : nullptr;
    if (!entry) return;
    entry->retries = retriesLeft;
    entry->inFlight = true;
    if (current && current != old) entry->operation = current;
    recalculateTime();
}

void ConnectionLostPopup::onDBResponded(const services::DatabaseOperationPtr& operation) {
    DBEntry* entry = operation ? findDB(operation.get()) : nullptr;
    if (!entry) return;
    // Subtracting the start of the array turns the entry's pointer into the index that erase
    // needs.
    _db.erase(_db.begin() + (entry - _db.data()));
    checkForClose();
}

void ConnectionLostPopup::onPlatformResponded(const rt::AsyncTokenPtr& token) {
    PlatformEntry* entry = token ? findPlatform(token.get()) : nullptr;
    if (!entry) return;
    _platform.erase(_platform.begin() + (entry - _platform.data()));
    checkForClose();
}

void ConnectionLostPopup::onPlatformFault(const PlatformRemoteEvent& event) {
    // A request that could not be sent comes through `trackPlatformOperation`. A fault the platform
    // answered is the request's answer: the connection is back for it, and the screen lets it go
    // (the platform client's own re-sends of it, if any, are followed again only if they cannot be
    // sent).
    if (!event.fault() || event.fault()->faultCode == rt::Fault::CLIENT_ERROR_MESSAGE_SEND) return;
    // Looked up by the event's old token, the one the entry was stored under when this attempt was
    // sent.
    PlatformEntry* entry = event.oldToken() ? findPlatform(event.oldToken().get()) : nullptr;
    if (!entry) return;
    _platform.erase(_platform.begin() + (entry - _platform.data()));
    checkForClose();
}

// Shows the time for the request with the most retries left. With entries at 1 and 3 the larger
// counts: 3 x 0.5 = 1.5, rounded up to 2 seconds. The text is set after setReconnecting(true),
// which blanks the status. Once closing has begun the face is left alone.
void ConnectionLostPopup::recalculateTime() {
    if (_closing) return;
    int most = 0;
    for (auto& e : _db) most = std::max(most, e.retries);
    for (auto& e : _platform) most = std::max(most, e.retries);
    if (most > 0) {
        setReconnecting(true);
        auto seconds = static_cast<long long>(std::ceil(most * RETRY_SECONDS));
        if (_status)
            _status->setText(tarnwick::utils::Localization::instance().getString(
                "CONNECTION_RECONNECTING", {{"value", std::to_string(seconds)}}));
    } else {
        setReconnecting(false);
    }
}

// Called after an entry is removed and at the end of a retry. Whatever is still followed, or a
// waiting loading error, keeps the screen open and refreshes its face.
void ConnectionLostPopup::checkForClose() {
    if (!_db.empty() || !_platform.empty()) {
        recalculateTime();
        return;
    }
    // A loading error waits for Retry: the lost face offers it.
    if (_wasLoadingError) {
        recalculateTime();
        return;
    }
    close();
}

// Switches between the running stopwatch and the Retry button. It can be called repeatedly with
// the same value, so it always sets the whole face again and copes with missing children.
void ConnectionLostPopup::setReconnecting(bool reconnecting) {
    _isReconnecting = reconnecting;
    auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_stopwatch);
    auto& juggler = StageContext::juggler();
    if (reconnecting) {
        if (_stopwatch) _stopwatch->setVisible(true);
        if (movie) {
            // The movie may already be in the juggler from an earlier call, so it is added only
            // when absent.
            if (!juggler.contains(movie.get())) juggler.add(movie);
            movie->setLoop(true);
            movie->play();
        }
        if (_retry) _retry->setVisible(false);
        if (_status) _status->setText("");
    } else {
        if (_stopwatch) _stopwatch->setVisible(false);
        if (movie) {
            movie->stop();
            juggler.remove(movie.get());
        }
        if (_retry) _retry->setVisible(true);
        if (_status) _status->setText(tarnwick::utils::Localization::instance().getString("CONNECTION_LOST"));
    }
}

void ConnectionLostPopup::onRetryClicked() {
    // Keeps this screen alive through the re-sends: an answer may close it on the way.
    auto self = weak_from_this().lock();
    // Loops over a copy, because sending can raise events that add, erase or move entries in the
    // live list. Each call is looked up again before it is sent, which skips those answered in the
    // meantime.
    auto calls = _db;
    for (auto& call : calls) {
        DBEntry* entry = findDB(call.operation.get());
        if (!entry || entry->inFlight) continue;
        // The link announces the re-send, which brings the entry's retries back up.
        DatabaseService::instance().sendPreviousOperation(call.operation, call.callback, RESEND_RETRIES);
    }
    auto* platform = halcyra::platform::P2::instance().platform();
    auto requests = _platform;
    for (auto& request : requests) {
        PlatformEntry* entry = findPlatform(request.token.get());
        if (!entry || entry->inFlight || !platform) continue;
        rt::AsyncTokenPtr sent = platform->call(request.token->operationName(), request.token->arguments(),
                                                request.handler, RESEND_RETRIES);
        // The pointer found before the call may no longer be valid if the call changed the list,
        // so the entry is searched for again under its old token.
        entry = findPlatform(request.token.get());
        if (!entry) continue;
        if (!sent) {
            _platform.erase(_platform.begin() + (entry - _platform.data()));
            continue;
        }
        entry->token = sent;
        entry->retries = RESEND_RETRIES;
        entry->inFlight = true;
    }
    if (_wasLoadingError) {
        // Cleared before the reload starts, so that a download failing again during that call can
        // raise the flag once more and checkForClose then keeps the screen open.
        _wasLoadingError = false;
        if (tarnwick::loading::GlobalLoader::exists())
            tarnwick::loading::GlobalLoader::instance().reloadFailed();
        checkForClose();
    } else if (_platform.empty() && _db.empty()) {
        checkForClose();
    }
}

// Runs once, however often it is called. The local shared pointer keeps the object alive when the
// slot lets go of it. The slot is emptied before the base class closes, so a failure reported from
// then on gets a new screen, and the comparison protects a newer screen that may already be there.
void ConnectionLostPopup::close() {
    if (_closing) return;
    _closing = true;
    setReconnecting(false);
    _links.clear();
    auto self = weak_from_this().lock();
    if (slot().get() == this) slot().reset();
    QLMPopup::close();
}

// Repeats the steps of close(), because disposal can also come without it; the stopwatch must
// leave the juggler in either case.
void ConnectionLostPopup::onDispose() {
    _links.clear();
    if (slot().get() == this) slot().reset();
    if (auto movie = std::dynamic_pointer_cast<rt::anim::Movie>(_stopwatch)) {
        movie->stop();
        StageContext::juggler().remove(movie.get());
    }
    _subs.clear();
    if (_status) _status->removeFromParent(true);
    if (_retry) _retry->dispose();
    QLMPopup::onDispose();
}

}  // namespace qlm::popups
