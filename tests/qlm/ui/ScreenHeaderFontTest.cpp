/*
 * Loads the header font's texture and description through the game's loader, registers the font
 * and checks that it can draw the texts of both locales in the colour asked for. The order
 * matters: both assets must be loaded before registerFrom, and the font can be fetched from the
 * registry only after that. A picture is also written to the build folder for checking by eye. The
 * second test leaves out one or both assets and expects no font and a warning.
 */
#include "qlm/ui/ScreenHeaderFont.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>

#include "com/tarnwick/loading/GlobalLoader.h"
#include "com/tarnwick/ui/StageContext.h"
#include "qlm/ui/QLMTextField.h"
#include "runtime/display/Quad.h"
#include "runtime/display/Stage.h"
#include "runtime/io/ImageCodec.h"
#include "runtime/render/SdlRenderBackend.h"
#include "runtime/text/BitmapFont.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/Utf8.h"
#include "support/CompiledContent.h"
#include "support/FreshState.h"
#include "support/SceneContent.h"

using qlm::ui::ScreenHeaderFont;
using tarnwick::loading::GlobalLoader;

namespace {

class ScreenHeaderFontTest : public qlmtest::FreshState {
protected:
    void TearDown() override {
        // The registry is shared by the whole process, so a font left in it would make the next
        // test find one it never registered.
        rt::FontRegistry::shared().removeBitmapFont(ScreenHeaderFont::NAME);
        FreshState::TearDown();
    }
    bool warned() const {
        for (const auto& line : traced())
            if (line.starts_with("[ScreenHeaderFont : Warning]")) return true;
        return false;
    }
};

// The font comes from the compiled content through the loader, as the game downloads it.
TEST_F(ScreenHeaderFontTest, TheServedFontDrawsEveryCharacterOfBothLocales) {
    // Ends the test here as skipped, because without the compiled content there is nothing to
    // serve.
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    qlmtest::ServedContent served;
    ASSERT_TRUE(served.load({std::string(ScreenHeaderFont::TEXTURE), std::string(ScreenHeaderFont::XML)}))
        << served.error();
    ASSERT_TRUE(ScreenHeaderFont::registerFrom(GlobalLoader::instance()));
    auto& fonts = rt::FontRegistry::shared();
    ASSERT_TRUE(fonts.isBitmapFont("SCREEN_HEADER"));
    // The registry hands out faces of a general type; the cast gives null if the name leads to
    // something other than a bitmap font.
    auto font = std::dynamic_pointer_cast<rt::BitmapFont>(fonts.face("SCREEN_HEADER", 57, true));
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->size(), 57);

    for (const char* file : {"xml/en-us/strings.xml", "xml/pt-br/strings.xml"}) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(qlmtest::compiledFile(file).c_str())) << file;
        // The text is decoded into code points first, so an accented letter that takes several
        // bytes is looked up as one glyph.
        for (auto s : doc.child("Strings").children("String"))
            for (char32_t cp : rt::Utf8::decode(s.text().as_string())) {
                // Control characters such as line breaks need no glyph.
                if (cp < U' ') continue;
                EXPECT_TRUE(font->hasGlyph(cp)) << file << " " << s.attribute("id").value() << " U+"
                                                << std::hex << static_cast<uint32_t>(cp);
            }
    }
    // White glyphs take the text's colour.
    rt::Bitmap target(400, 80);
    font->draw(target, 4, 4, "Jogar já", 0x336699, 0);
    int coloured = 0;
    // Counts pixels that are fully opaque and have exactly the requested colour. Blended edge
    // pixels are left out, and a glyph that was not white would give another colour.
    for (uint32_t p : target.pixels())
        if ((p >> 24) == 0xFF && (p & 0xFFFFFF) == 0x336699) ++coloured;
    EXPECT_GT(coloured, 100);
    EXPECT_GT(font->measure("Jogar já", 0), font->measure("Jogar", 0));

    // Two headers as the screens set them, written for a person to look at.
    rt::Stage stage{640, 200};
    tarnwick::ui::StageContext::setStage(&stage);
    stage.addChild(std::make_shared<rt::Quad>(640, 200, 0x3A2F5E));
    auto header = [&](const char* text, float size, uint32_t colour, float y) {
        qlm::ui::QLMTextField::Style style;
        style.font = "SCREEN_HEADER";
        style.size = size;
        style.color = colour;
        style.outline = false;
        style.hAlign = rt::HAlign::Center;
        auto field = qlm::ui::QLMTextField::create(nullptr, text, style);
        // The box grows with the font: size 57 gives 79.8, so the first header ends at 89.8, above
        // the second one at 110. A width of 600 from x = 20 leaves equal margins on the 640 wide
        // stage.
        field->setSize(600, size * 1.4f);
        field->setPosition(20, y);
        stage.addChild(field);
    };
    header("Construções à venda", 57, 0xFFFFFF, 10);
    header("Play now!", 36, 0x000000, 110);
    auto backend = rt::SdlRenderBackend::headless();
    stage.render(*backend);
    auto png = rt::ImageCodec::encodePng(backend->readPixels());
    auto dir = std::filesystem::path(QLM_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    // Binary mode keeps the PNG bytes from being changed where text mode translates line ends.
    std::ofstream(dir / "screen_header_font.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The backend is declared after the stage and is destroyed before it, so the stage lets go of
    // its children and painter while the backend still exists.
    stage.removeChildren(0, -1, true);
    stage.releasePainter();
    // The stage is local to this test, and the context must not keep pointing at it.
    tarnwick::ui::StageContext::setStage(nullptr);
}

TEST_F(ScreenHeaderFontTest, WithoutItsAssetsNothingIsRegisteredAndTheHeadersKeepTheDefault) {
    if (!qlmtest::compiledContentExists()) GTEST_SKIP() << "the sample content is not compiled";
    struct Case {
        const char* name;
        std::vector<std::string> loaded;
    };
    const Case cases[] = {{"nothing loaded", {}},
                          {"only the texture", {std::string(ScreenHeaderFont::TEXTURE)}},
                          {"only the description", {std::string(ScreenHeaderFont::XML)}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture's cycle by hand so that each case starts afresh. The calls stay paired,
        // because the framework has done the first SetUp and will do the last TearDown.
        TearDown();
        SetUp();
        qlmtest::ServedContent served;
        if (!c.loaded.empty()) {
            ASSERT_TRUE(served.load(c.loaded)) << served.error();
        }
        EXPECT_FALSE(ScreenHeaderFont::registerFrom(GlobalLoader::instance()));
        EXPECT_FALSE(rt::FontRegistry::shared().isBitmapFont("SCREEN_HEADER"));
        EXPECT_TRUE(warned());
    }
}

}  // namespace
