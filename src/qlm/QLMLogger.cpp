/*
 * Collects masked, time-stamped entries in memory and joins them into one report that is handed to
 * an installed sender. The single instance lives in a function-local slot, and a separate flag
 * records that a logger has been constructed.
 */
#include "qlm/QLMLogger.h"

#include <cstdio>
#include <cstdlib>

#include "com/tarnwick/core/SingletonRegistry.h"
#include "com/tarnwick/debug/TraceLog.h"
#include "qlm/QLMConfig.h"
#include "runtime/device/Device.h"

namespace qlm {
namespace {

std::unique_ptr<QLMLogger>& slot() {
    static std::unique_ptr<QLMLogger> p;
    return p;
}
bool& live() {
    static bool flag = false;
    return flag;
}

}  // namespace

QLMLogger::QLMLogger() : _runtimeVersion(rt::Device::RUNTIME_VERSION) {
    if (live()) {
        QLMConfig::traceString("Error: cannot re-instantiate singleton QLMLogger");
        return;
    }
    live() = true;
}

QLMLogger& QLMLogger::instance() {
    if (!slot()) {
        // The reset clears the flag along with the slot; otherwise the next instance() would
        // construct a logger that reports a second instantiation.
        tarnwick::core::SingletonRegistry::add("QLMLogger", [] {
            slot().reset();
            live() = false;
        });
        slot() = std::make_unique<QLMLogger>();
    }
    return *slot();
}

void QLMLogger::logInteraction(std::string_view text) {
    if (text.empty()) return;
    _interactions.push_back(tarnwick::debug::TraceLog::mask(text) + ": " + formatDate(_clock()) + "\n");
    // The 200th entry triggers the cut, which drops the oldest 100 and keeps the newest 100.
    if (_interactions.size() >= MAX_INTERACTIONS) {
        _interactions.erase(_interactions.begin(), _interactions.begin() + MAX_INTERACTIONS / 2);
    }
}

std::string QLMLogger::getLogAsString() const {
    std::string out;
    if (_player) {
        // The player tag is left out when no source is installed or the source has no player.
        if (auto p = _player()) out += "<Name: " + p->displayName + " SocialId: " + p->socialId + " />";
    }
    out += "<RuntimeVersion: " + _runtimeVersion + " />";
    for (const auto& e : _interactions) out += e;
    out += "<END>";
    return out;
}

void QLMLogger::sendLogToServer() {
    if (_sent) return;
    // Set before the sender runs, so a call made from within it cannot send again. It is set
    // without a sender too, so install one first.
    _sent = true;
    QLMConfig::traceString("Sending log to server!");
    if (_sender) _sender(CLIENT_ERROR_OPERATION, getLogAsString());
}

std::string QLMLogger::formatDate(const LocalDateTime& t) {
    static constexpr const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The sign is printed separately, so the offset is split as a positive number: -330 minutes
    // becomes "-0530".
    int offset = std::abs(t.utcOffsetMinutes);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %s %d %02d:%02d:%02d GMT%c%02d%02d %d",
                  DAYS[((t.weekday % 7) + 7) % 7], MONTHS[((t.month - 1) % 12 + 12) % 12], t.day, t.hour,
                  t.minute, t.second, t.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60, t.year);
    return buf;
}

QLMLogger::LocalDateTime QLMLogger::systemClock() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalDateTime t;
    // tm counts years from 1900 and months from 0, and gives the UTC offset in seconds.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.weekday = tm.tm_wday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.utcOffsetMinutes = static_cast<int>(tm.tm_gmtoff / 60);
    return t;
}

}  // namespace qlm
