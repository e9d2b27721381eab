/*
 * Cuts a dialogue's text at each slash, parses every piece into a line, and hands the lines out
 * through a cursor that only moves forward.
 */
#include "qlm/model/QLMDialog.h"

namespace qlm::model {

QLMDialogLine::QLMDialogLine(const std::string& piece) {
    if (piece.empty() || piece[0] != '[') {
        _text = piece;
        return;
    }
    if (piece.size() > 1 && piece[1] >= '0' && piece[1] <= '9') _emote = piece[1] - '0';
    size_t first = piece.find(']');
    // An unclosed bracket leaves the text empty but keeps an emote already read.
    if (first == std::string::npos) return;
    size_t second = piece.find(']', first + 1);
    _text = piece.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

QLMDialog::QLMDialog(std::string id, std::string characterId, std::string title, const std::string& text)
    : _id(std::move(id)), _characterId(std::move(characterId)), _title(std::move(title)) {
    // Empty pieces count as pages: "a//b" gives three lines, and an empty text still gives one.
    for (size_t start = 0;;) {
        size_t slash = text.find('/', start);
        _lines.emplace_back(
            text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
}

std::optional<QLMDialogLine> QLMDialog::getNextLine() {
    if (_currentLine >= _lines.size()) return std::nullopt;
    return _lines[_currentLine++];
}

}  // namespace qlm::model
