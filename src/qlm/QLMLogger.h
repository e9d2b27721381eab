// The client log: a short in-memory list of notable client events (the interaction log), sent
// once per run of the game to the game server as a client error report ("clientError").
//
// Entries are the text, ": ", the local date and time, and a line break. The list is capped:
// when it reaches MAX_INTERACTIONS entries the older half is dropped. Registered secrets are
// masked in every entry, so a secret never reaches the report.
//
// What the log needs of the rest of the game is installed by the shell: the sender of the
// report, the player's name and social id, the clock and the runtime's version text.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

class QLMLogger {
public:
    static constexpr std::size_t MAX_INTERACTIONS = 200;
    static constexpr std::string_view CLIENT_ERROR_OPERATION = "clientError";

    struct PlayerTag {
        std::string displayName;
        std::string socialId;
    };
    // A local date and time with its offset from UTC in minutes.
    struct LocalDateTime {
        int year = 1970, month = 1, day = 1, weekday = 4;  // month 1..12, weekday 0 = Sunday
        int hour = 0, minute = 0, second = 0;
        int utcOffsetMinutes = 0;
    };
    using ReportSender = std::function<void(std::string_view operation, const std::string& report)>;
    using PlayerSource = std::function<std::optional<PlayerTag>()>;
    using Clock = std::function<LocalDateTime()>;

    // A second construction writes an error line to the debug log and gives an inert logger.
    QLMLogger();
    static QLMLogger& instance();

    void logInteraction(std::string_view text);
    std::string getLogAsString() const;
    // Only the first call in a run sends the report; the answer is not read.
    void sendLogToServer();

    void setReportSender(ReportSender sender) { _sender = std::move(sender); }
    void setPlayerSource(PlayerSource source) { _player = std::move(source); }
    void setClock(Clock clock) { _clock = std::move(clock); }
    void setRuntimeVersion(std::string version) { _runtimeVersion = std::move(version); }

    const std::vector<std::string>& interactions() const { return _interactions; }
    bool sent() const { return _sent; }

    // "Mon Mar 3 09:05:07 GMT+0100 2014".
    static std::string formatDate(const LocalDateTime& t);
    // The process's local time.
    static LocalDateTime systemClock();

private:
    std::vector<std::string> _interactions;
    bool _sent = false;
    ReportSender _sender;
    PlayerSource _player;
    Clock _clock = systemClock;
    std::string _runtimeVersion;
};

}  // namespace qlm
