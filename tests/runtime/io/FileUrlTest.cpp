/*
 * Checks how FileUrl turns file addresses into paths and back, with nullopt standing for each
 * address it refuses.
 */
#include "runtime/io/FileUrl.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(FileUrl, ReadsTheFormsOfFileAddresses) {
    struct Row {
        const char* url;
        std::optional<std::string> path;
    };
    // The scheme's case is ignored, the query and fragment are cut off, and a relative address is
    // joined to /base but may not climb out of it with "..". An encoded slash or NUL is refused
    // like a broken escape.
    const Row rows[] = {
        {"file:///tmp/a%20b.png", "/tmp/a b.png"},
        {"FILE://localhost/tmp/x.xml", "/tmp/x.xml"},
        {"file:/tmp/y.json?v=3#top", "/tmp/y.json"},
        {"file:assets/ui.zip", "/base/assets/ui.zip"},
        {"file:assets/../../etc/passwd", std::nullopt},
        {"file://otherhost/tmp/x", std::nullopt},
        {"file:///tmp/bad%2", std::nullopt},
        {"file:///tmp/bad%zz", std::nullopt},
        {"file:///tmp/nul%00x", std::nullopt},
        {"file:///tmp/a%2Fb", std::nullopt},
        {"http://host/x", std::nullopt},
        {"file:", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        auto path = FileUrl::toPath(row.url, "/base");
        if (row.path) {
            ASSERT_TRUE(path);
            EXPECT_EQ(path->string(), *row.path);
        } else {
            EXPECT_FALSE(path);
        }
    }
}

TEST(FileUrl, PathsRoundTrip) {
    // Left unescaped, the percent sign, hash and question mark would read back as an escape, a
    // fragment and a query.
    for (const char* path : {"/tmp/plain.png", "/tmp/with space/%percent#hash?.png", "/tmp/ünïcode.txt"}) {
        SCOPED_TRACE(path);
        auto back = FileUrl::toPath(FileUrl::fromPath(path));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->string(), path);
    }
}

}  // namespace
}  // namespace rt
