// One table of localised strings read from a strings document (root `Strings` with a `context`
// attribute, children `String` with an `id` and the text as content; a later id replaces an
// earlier one), plus default placeholder values that fill every text whose caller leaves them out.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "com/tarnwick/core/Props.h"

namespace pugi {
class xml_node;
}

namespace tarnwick::utils {

class StringDepot {
public:
    // An empty table.
    StringDepot() = default;
    // The table of a strings document (the document or its root element).
    explicit StringDepot(const pugi::xml_node& xml);

    // The depot of the loaded XML asset "STRINGS_" + context, or none (with an error line in the
    // debug log) when there is no such asset or its root is not `Strings`.
    static std::unique_ptr<StringDepot> load(const std::string& context);

    // The text of the key with its placeholders filled. A missing or empty text gives the key.
    // Without params the default fills serve as the values. With params, every default fill that
    // the params lack (absent or none) is added to the caller's params.
    std::string fill(std::string_view key);
    std::string fill(std::string_view key, core::Props& params);
    std::string fill(std::string_view key, core::Props&& params) { return fill(key, params); }

    void setDefaultFill(const std::string& name, core::PropValue value);

    const std::string& context() const { return _context; }
    bool has(std::string_view key) const { return _strings.find(key) != _strings.end(); }

private:
    std::string fillText(std::string_view key, const core::Props* params);

    std::string _context;
    std::map<std::string, std::string, std::less<>> _strings;
    core::Props _defaultFills;
};

}  // namespace tarnwick::utils
