/*
 * Fills {name} placeholders in short templates and compares the whole result, one table row per
 * rule. A name without a value becomes empty text without a log line, whereas an opening brace
 * that is never closed cuts the result short and is logged. The fixture supplies the trace that
 * both tests read.
 */
#include "com/tarnwick/utils/Mustache.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/FreshState.h"

namespace tarnwick::utils {
namespace {

using core::Props;

class MustacheTest : public qlmtest::FreshState {};

// A name runs from an opening brace to the next closing one and is looked up unchanged. So "{{x}}"
// looks up "{x", and the second closing brace stays as text.
TEST_F(MustacheTest, FillsPlaceholdersByExactName) {
    struct Case {
        const char* name;
        const char* tmpl;
        Props values;
        const char* expected;
    } cases[] = {
        {"two named values", "{num} of {total}", {{"num", 3.0}, {"total", 12.0}}, "3 of 12"},
        {"missing value fills empty", "Hi {name}{missing}!", {{"name", "Ann"}}, "Hi Ann!"},
        {"none fills empty", "[{name}]", {{"name", std::monostate{}}}, "[]"},
        {"names are not trimmed", "{ name}", {{"name", "x"}}, ""},
        {"names are case sensitive", "{Name}", {{"name", "x"}}, ""},
        {"numbers in shortest form", "{a} {b} {c}", {{"a", 0.5}, {"b", 1e6}, {"c", -2.0}}, "0.5 1000000 -2"},
        {"flags as words", "{f}", {{"f", true}}, "true"},
        {"whole numbers of any type", "{i} {u}", {{"i", 7}, {"u", 12u}}, "7 12"},
        {"stray closing brace stays", "a}b{x}", {{"x", "1"}}, "a}b1"},
        {"brace inside counts as name", "{{x}}", {{"{x", "v"}}, "v}"},
        {"no placeholders", "plain", {}, "plain"},
        {"empty template", "", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Mustache::fill(c.tmpl, c.values), c.expected);
    }
    EXPECT_TRUE(traced().empty());
}

TEST_F(MustacheTest, UnbalancedOpenBraceEndsTheResultAndIsLogged) {
    // The logged position counts in the template, not in the result: the second opening brace is
    // character 13, while the result is 11 characters long.
    EXPECT_EQ(Mustache::fill("Win {n} gold {oops", {{"n", 5.0}}), "Win 5 gold ");
    EXPECT_EQ(traced(), (std::vector<std::string>{"[Mustache] Unbalanced open brace at 13"}));
}

}  // namespace
}  // namespace tarnwick::utils
