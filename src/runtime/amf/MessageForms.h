// The fields of the small message forms ("DSK", "DSA", "DSC") that the AMF3 reader and writer agree on.
// A form is a run of levels (base message, async message, then the acknowledge or command level); each
// level is a run of flag bytes whose bits say which fields follow. The ids may also come as 16 raw
// bytes in a slot of their own; the reader turns those into the text form and files them under the
// text field's name, so a decoded form has its members in the order `levelNames` gives, which is the
// order the writer sends them in.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace rt::messageform {

constexpr int LEVELS = 4;
constexpr size_t MAX_FIELDS = 7;

inline bool isMessageForm(std::string_view className) {
    return className == "DSK" || className == "DSA" || className == "DSC";
}

// Whether a form of `className` carries `level`: every form has the first two, "DSK" the third and
// "DSC" the fourth.
inline bool hasLevel(std::string_view className, int level) {
    return level < 2 || (level == 2 && className == "DSK") || (level == 3 && className == "DSC");
}

struct LevelNames {
    std::array<std::string_view, MAX_FIELDS> names;
    size_t count;
};

// The text fields of one level, by bit of its first flag byte.
inline const LevelNames& levelNames(int level) {
    static constexpr std::array<LevelNames, LEVELS> levels{{
        {{"body", "clientId", "destination", "headers", "messageId", "timestamp", "timeToLive"}, 7},
        {{"correlationId"}, 1},
        {{}, 0},
        {{"operation"}, 1},
    }};
    return levels[size_t(level)];
}

// Where flag bit `bit` of flag byte `byte` of a level puts its value: an index into that level's
// names, or -1 for a field this codec does not know (read and dropped); `idBytes` when the slot
// carries an id as raw bytes.
struct Slot {
    int index;
    bool idBytes;
};

inline Slot slotOf(int level, size_t byte, size_t bit) {
    if (byte == 0 && bit < levelNames(level).count) return {int(bit), false};
    if (level == 0 && byte == 1 && bit == 0) return {1, true};  // clientId
    if (level == 0 && byte == 1 && bit == 1) return {4, true};  // messageId
    if (level == 1 && byte == 0 && bit == 1) return {0, true};  // correlationId
    return {-1, false};
}

}  // namespace rt::messageform
