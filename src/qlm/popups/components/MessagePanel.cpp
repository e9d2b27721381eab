/*
 * Shows one inbox message as a panel whose contents exist just while it is visible. setVisible
 * builds them through showMessage and drops them through release, so a panel can be shown and
 * hidden again and again on the same art. The message type selects picture, icon, button and title
 * through lookOf, and the date line is computed here from the timestamp. A click accepts the
 * message, removes it from the library and then tells the listeners, who may dispose the panel
 * during that call.
 */
#include "qlm/popups/components/MessagePanel.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "com/tarnwick/loading/AssetKeys.h"
#include "com/tarnwick/ui/StageContext.h"
#include "com/tarnwick/ui/UiLibraries.h"
#include "com/tarnwick/utils/Localization.h"
#include "qlm/data/MessageLibrary.h"
#include "qlm/persist/RemoteItem.h"
#include "qlm/popups/components/ItemIcons.h"
#include "qlm/popups/events/MessageResponseEvent.h"
#include "runtime/amf/RecordType.h"
#include "runtime/display/Image.h"

namespace qlm::popups::components {

using data::MessageTypes;

namespace {

std::shared_ptr<rt::DisplayObject> panelMovie() {
    auto movie =
        tarnwick::ui::UiLibraries::create(tarnwick::loading::AssetKeys::ISO_HUD, MessagePanel::SYMBOL);
    // Runs in the constructor's initialiser list, so without the library no panel comes into
    // being.
    if (!movie) throw std::logic_error("[MessagePanel] the town HUD library is not loaded");
    return movie;
}

tarnwick::utils::Localization& loc() {
    return tarnwick::utils::Localization::instance();
}

// The defaults are the look of an unknown message type: no picture, icon or title, and a button
// labelled with the error text. The views don't own their characters, so they must point at text
// that lasts, such as the literals in lookOf.
struct Look {
    bool picture = false;
    std::string_view icon;  // "item": by the item icon rule
    std::string_view button = "MSG_ERROR";
    std::string_view title;
};

Look lookOf(const std::string& type) {
    if (type == MessageTypes::GIFT_SENT_TO_USER) return {false, "item", "MSG_ACCEPT", "MSG_SENT_YOU_GIFT"};
    if (type == MessageTypes::STAFFING_REQUESTED_FROM_USER)
        return {true, {}, "MSG_RESPOND", "MSG_BEACON_HELP"};
    if (type == MessageTypes::DEED_REQUESTED_FROM_USER)
        return {true, "SunGemIcn", "MSG_SEND", "MSG_LOOKING_FOR"};
    if (type == MessageTypes::GIFT_REQUEST_RESPONSE) return {true, {}, "MSG_ACCEPT", "MSG_SENT_GIFT"};
    return {};
}

// A payload of another type, or none, becomes a default item, so showMessage can read its fields
// without a test.
persist::RemoteItem itemOf(const rt::Value& data) {
    return rt::isRecord<persist::RemoteItem>(data) ? rt::fromValue<persist::RemoteItem>(data)
                                                   : persist::RemoteItem{};
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civil(int64_t days, int64_t& y, unsigned& m, unsigned& d) {
    // Counts from 1 March of year 0, which puts the leap day at the end of the counted year. Day 0
    // becomes 719468.
    days += 719468;
    // Blocks of 400 years have 146097 days. The adjustment makes the division round down for
    // negative days, so doe stays between 0 and 146096. For day 0, era is 4 and doe is 135080.
    int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    auto doe = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing by 365, giving the year within the block: for day 0
    // it is 369, so y is 1969 for now.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are numbered from March as 0. Day 0 has doy 306, so mp is 10 and d is 1.
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next calendar year: day 0 gives month 1, and 1969 becomes
    // 1970.
    if (m <= 2) ++y;
}

}  // namespace

// Hidden until the panel list shows it: a panel outside the list's window draws nothing.
MessagePanel::MessagePanel(data::Message message)
    : AnimMovieWrapper(panelMovie()), _message(std::move(message)) {
    // Calls the base version because this only hides the art; the override also builds or releases
    // the contents.
    AnimMovieWrapper::setVisible(false);
}

MessagePanel::~MessagePanel() = default;

std::string MessagePanel::dateText(const rt::Date& date) {
    // Converting NaN or infinity to an integer is undefined, so such a date is treated as
    // 1970-01-01.
    double ms = std::isfinite(date.ms) ? date.ms : 0;
    // floor and not a plain cast, which rounds towards zero: one millisecond before 1970 must be
    // day -1, not day 0. The day is counted without any time zone shift.
    auto days = static_cast<int64_t>(std::floor(ms / 86400000.0));
    int64_t year = 0;
    unsigned month = 1, day = 1;
    civil(days, year, month, day);
    // days % 7 can be as low as -6, and adding 11 keeps the sum positive. Day 0 gives 4, Thursday,
    // and day -1 gives 10 % 7 = 3, Wednesday.
    int weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    // The names are keys "DATE_WEEKDAY_0" (Sunday) to "_6" and "DATE_MONTH_1" to "_12".
    std::string weekdayKey = "DATE_WEEKDAY_" + std::to_string(weekday);
    std::string monthKey = "DATE_MONTH_" + std::to_string(month);
    return loc().getString("MSG_DATE", {{"weekday", loc().getString(weekdayKey)},
                                        {"month", loc().getString(monthKey)},
                                        {"day", static_cast<int>(day)},
                                        {"year", static_cast<double>(year)}});
}

void MessagePanel::setVisible(bool on) {
    // A repeated call with the same value does nothing, so the list may set visibility freely
    // without rebuilding the contents.
    if (isDisposed() || on == _visible) return;
    _visible = on;
    AnimMovieWrapper::setVisible(on);
    if (on)
        showMessage();
    else
        release(false);
}

std::string MessagePanel::shownIcon() const {
    for (auto name : {"SwapIcon", "MultiplierIcon", "MagnifyIcon", "EnergyIcon", "SunGemIcn"})
        if (auto icon = child(name); icon && icon->visible()) return name;
    return {};
}

void MessagePanel::showMessage() {
    // Guards against a second build, which would add a second set of texts and another button;
    // release resets the flag.
    if (isDisposed() || _built) return;
    _built = true;
    Look look = lookOf(_message.type);
    const persist::QLMFriend& sender = _message.sender;
    persist::RemoteItem item = itemOf(_message.data);

    if (auto icon = child("FBIcon")) {
        icon->setVisible(look.picture);
        if (look.picture)
            if (auto image = std::dynamic_pointer_cast<rt::Image>(icon))
                _picture = std::make_unique<ui::StageFacebookUserIcon>(image, sender.socialId,
                                                                       sender.thumbnailPhotoUrl);
    }
    // The icons are cleared before one is chosen, so neither the art's own state nor an earlier
    // showing leaves an extra one.
    for (auto name : {"SwapIcon", "MultiplierIcon", "MagnifyIcon", "EnergyIcon", "SunGemIcn", "RedIcon"})
        if (auto icon = child(name)) icon->setVisible(false);
    if (look.icon == "item")
        ItemIcons::show(*this, item.internalId);
    else if (!look.icon.empty())
        if (auto icon = child(look.icon)) icon->setVisible(true);

    if (auto place = child("VisitBtn")) {
        _button = std::make_shared<ui::QLMButton>(place, loc().getString(look.button));
        // Held apart from _subs, so hiding the panel can cancel it without touching the panel's
        // other subscriptions.
        _buttonSub = _button->addEventListener(tarnwick::ui::AnimButtonEvent::BUTTON_CLICK,
                                               [this](rt::Event&) { handleMessageClick(); });
    }

    // The sender's name fills this title only: it is no default for any other text.
    std::string title;
    if (!look.title.empty())
        title = loc().getString(look.title,
                                {{"name", sender.firstName}, {"item", loc().getString(item.displayName)}});
    ui::QLMTextField::Style style;
    style.size = 25;
    style.bold = true;
    style.dropShadow = true;
    if (auto place = child("PrimaryTxt")) {
        // The placeholder is hidden, not removed: it gives the new text its size now and again at
        // the next showing.
        place->setVisible(false);
        _title = ui::QLMTextField::create(nullptr, title, style);
        _title->copySizeProperties(*place);
    }
    style.size = 20;
    if (auto place = child("SecondaryTxt")) {
        place->setVisible(false);
        _body = ui::QLMTextField::create(nullptr, dateText(_message.timestamp), style);
        _body->copySizeProperties(*place);
    }
}

void MessagePanel::release(bool disposing) {
    // Lets the next showMessage build the contents anew.
    _built = false;
    _buttonSub.cancel();
    for (auto* text : {_title.get(), _body.get()})
        if (text) text->removeFromParent(true);
    _title.reset();
    _body.reset();
    if (_picture) _picture->dispose();
    _picture.reset();
    if (!_button) return;
    if (disposing) {
        // The button may be the one being clicked: it stays allocated as long as this panel.
        _button->dispose();
        return;
    }
    // When the panel is merely hidden, the button goes but its art stays, because the next showing
    // wraps the same "VisitBtn" again.
    _button->disposeButtonButNotAsset();
    _button.reset();
}

void MessagePanel::handleMessageClick() {
    // The listener below may dispose this panel and drop the list's hold on it, while the button's
    // touch is still being handled: the panel, and with it its button, stays allocated until the
    // next frame.
    std::shared_ptr<MessagePanel> self = shared_from_this();
    tarnwick::ui::StageContext::juggler().delayCall([self] {}, 0);
    auto& library = data::MessageLibrary::instance();
    // Accepted and removed before the event is sent, so a listener that reads the library finds
    // the message already handled.
    library.acceptMessage(_message);
    library.removeMessageByMessageId(_message.id);
    events::MessageResponseEvent event(events::MessageResponseEvent::MESSAGE_ACCEPT, _message);
    dispatchEvent(event);
}

void MessagePanel::onDispose() {
    if (isDisposed()) return;
    _subs.clear();
    // Passes true so that a button in the middle of its own click is disposed but not freed.
    release(true);
}

}  // namespace qlm::popups::components
