// The saved quest state: a SavedState document with the completed list, the enabled list and
// the progress of the enabled actions that have some. The stored text comes back from the
// server, so reading it is bounded and refuses document type declarations.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace tarnwick::quest {

class AbstractAction;

class QuestSerializer {
public:
    // The largest stored state text that is read (the server stores no longer one).
    static constexpr std::size_t MAX_STATE_BYTES = 1 << 20;

    static std::shared_ptr<pugi::xml_document> seralize(
        const std::vector<std::shared_ptr<AbstractAction>>& enabled,
        const std::vector<std::shared_ptr<AbstractAction>>& completed);
    static std::string toText(const pugi::xml_document& state);
    // The document of a stored text; an empty text gives an empty document. None, with the reason,
    // for a text that is too long, declares a document type, does not parse or has another root.
    static std::unique_ptr<pugi::xml_document> parse(std::string_view text, std::string* reason = nullptr);
};

}  // namespace tarnwick::quest
