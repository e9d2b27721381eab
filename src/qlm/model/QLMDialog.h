// An intro dialogue of a quest: its pages as lines with an emote number.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qlm::model {

class QLMDialogLine {
public:
    // A page: "[" + digit ... "]" text "]" ... gives the digit as emote and the text between the
    // first and the second "]"; any other piece is the whole text with emote 0.
    explicit QLMDialogLine(const std::string& piece);
    const std::string& text() const { return _text; }
    int emote() const { return _emote; }

private:
    std::string _text;
    int _emote = 0;
};

class QLMDialog {
public:
    QLMDialog(std::string id, std::string characterId, std::string title, const std::string& text);
    const std::string& id() const { return _id; }
    const std::string& characterId() const { return _characterId; }
    const std::string& title() const { return _title; }
    const std::vector<QLMDialogLine>& lines() const { return _lines; }
    // The next line, or none after the last.
    std::optional<QLMDialogLine> getNextLine();

private:
    std::string _id, _characterId, _title;
    std::vector<QLMDialogLine> _lines;
    size_t _currentLine = 0;
};

}  // namespace qlm::model
