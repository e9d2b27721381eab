/*
 * Turns the engine's two action lists into a SavedState document, that document into compact text,
 * and stored text back into a document. What seralize builds is what QuestEngine::loadSavedState
 * reads, so element and attribute names must change in both places together. Parsing checks
 * length, document type, syntax and root name in that order and reports a refusal as null.
 */
#include "com/tarnwick/quest/QuestSerializer.h"

#include <sstream>

#include "com/tarnwick/quest/AbstractAction.h"

namespace tarnwick::quest {

std::shared_ptr<pugi::xml_document> QuestSerializer::seralize(
    const std::vector<std::shared_ptr<AbstractAction>>& enabled,
    const std::vector<std::shared_ptr<AbstractAction>>& completed) {
    auto doc = std::make_shared<pugi::xml_document>();
    auto root = doc->append_child("SavedState");
    // The three sections are created even for empty lists, so loadSavedState sees child elements
    // in any state written here.
    auto done = root.append_child("Completed");
    auto open = root.append_child("Enabled");
    auto progress = root.append_child("Progress");
    for (const auto& action : completed)
        done.append_child("Action").append_attribute("id") = action->id().c_str();
    for (const auto& action : enabled) {
        open.append_child("Action").append_attribute("id") = action->id().c_str();
        std::string text = action->getProgress();
        // An action without progress text is listed as enabled but gets no progress entry. With a
        // at "3" and b at "", Enabled holds a and b, Progress holds a alone.
        if (text.empty()) continue;
        auto entry = progress.append_child("Action");
        entry.append_attribute("id") = action->id().c_str();
        entry.append_attribute("progress") = text.c_str();
    }
    return doc;
}

std::string QuestSerializer::toText(const pugi::xml_document& state) {
    std::ostringstream out;
    state.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

std::unique_ptr<pugi::xml_document> QuestSerializer::parse(std::string_view text, std::string* reason) {
    auto fail = [&](std::string why) -> std::unique_ptr<pugi::xml_document> {
        if (reason) *reason = std::move(why);
        return nullptr;
    };
    auto doc = std::make_unique<pugi::xml_document>();
    // Blank text is a valid empty state, not a failure. It is tested before the length, and
    // loadSavedState ignores the resulting document because it has no root.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return doc;
    // Checked before any scanning for markup or parsing. A text of exactly 1048576 bytes still
    // passes; one byte more is refused.
    if (text.size() > MAX_STATE_BYTES) return fail("the state text is longer than the bound");
    // pugixml never expands entities beyond the predefined ones; a document type is refused
    // outright rather than skipped.
    if (text.find("<!DOCTYPE") != std::string_view::npos || text.find("<!ENTITY") != std::string_view::npos)
        return fail("the state text declares a document type");
    // load_buffer copies the text, so the document does not depend on the caller's buffer
    // afterwards.
    auto result = doc->load_buffer(text.data(), text.size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!result) return fail(std::string("the state text does not parse: ") + result.description());
    auto root = doc->document_element();
    if (root && std::string_view(root.name()) != "SavedState")
        return fail("the state text is not a SavedState");
    return doc;
}

}  // namespace tarnwick::quest
