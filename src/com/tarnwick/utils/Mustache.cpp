/*
 * Copies a text in one pass from left to right, swapping each brace pair for its value; inserted
 * values are not scanned again, so braces inside them stay.
 */
#include "com/tarnwick/utils/Mustache.h"

#include "com/tarnwick/utils/DataUtils.h"

namespace tarnwick::utils {

std::string Mustache::fill(std::string_view tmpl, const core::Props& values) {
    std::string out;
    out.reserve(tmpl.size());
    std::size_t pos = 0;
    while (pos < tmpl.size()) {
        std::size_t open = tmpl.find('{', pos);
        if (open == std::string_view::npos) {
            out.append(tmpl.substr(pos));
            break;
        }
        out.append(tmpl.substr(pos, open - pos));
        std::size_t close = tmpl.find('}', open + 1);
        if (close == std::string_view::npos) {
            DataUtils::traceString("[Mustache] Unbalanced open brace at " + std::to_string(open));
            break;
        }
        // With the text "Hi {name}!" open is 3 and close is 8, so the key is the 4 characters from
        // 4, and pos resumes at 9.
        auto it = values.find(tmpl.substr(open + 1, close - open - 1));
        if (it != values.end()) out.append(core::propToText(it->second));
        pos = close + 1;
    }
    return out;
}

}  // namespace tarnwick::utils
