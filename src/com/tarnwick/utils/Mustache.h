// Fills the placeholders of a text: a name in braces ({name}) is replaced by the value of that
// name as text, or by nothing when the value is absent or none. Names are taken exactly as
// written (no trimming, case matters). There is no escape for a literal brace; an open brace
// without a closing one ends the result there and is reported in the debug log.
#pragma once

#include <string>
#include <string_view>

#include "com/tarnwick/core/Props.h"

namespace tarnwick::utils {

class Mustache {
public:
    static std::string fill(std::string_view tmpl, const core::Props& values);
};

}  // namespace tarnwick::utils
