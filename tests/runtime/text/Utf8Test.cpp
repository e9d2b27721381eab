/*
 * Maps text to upper and lower case across several scripts and checks that malformed input is
 * replaced rather than dropped.
 */
#include "runtime/text/Utf8.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Utf8, CaseMappingCoversAccentedAndOtherScripts) {
    struct Row {
        const char* text;
        const char* upper;
        const char* lower;
    };
    const Row rows[] = {
        {"comprar", "COMPRAR", "comprar"},
        {"Confirmação de compra", "CONFIRMAÇÃO DE COMPRA", "confirmação de compra"},
        {"você está pronto? ÿ", "VOCÊ ESTÁ PRONTO? Ÿ", "você está pronto? ÿ"},
        {"×÷ 123 ß", "×÷ 123 ß", "×÷ 123 ß"},  // signs, digits and letters without a single capital
        {"αβγ привет", "ΑΒΓ ПРИВЕТ", "αβγ привет"},
        {"", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Utf8::toUpper(row.text), row.upper);
        // Lowering starts from the upper column, so mixed case is not restored: "Confirmação"
        // comes back all in small letters.
        EXPECT_EQ(Utf8::toLower(row.upper), row.lower);
    }
    // The literals are split because b and B are hex digits and would otherwise be read as part of
    // the escape before them.
    EXPECT_EQ(Utf8::toUpper("a\xFF"
                            "b"),
              "A\xEF\xBF\xBD"
              "B")
        << "a malformed byte becomes U+FFFD";
}

}  // namespace
}  // namespace rt
