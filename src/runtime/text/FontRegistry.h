#pragma once

// Fonts by name. One table maps family names to TrueType files and to bitmap fonts; names are
// looked up without regard to case, and an alias leads from a name the content uses to a family
// installed here:
//   "PT Serif"  Debian's fonts-paratype, regular, bold, italic and bold italic (the default)
//   "PT Sans"   fonts-paratype
//   "Arial"     -> "PT Sans"
//   "Verdana"   -> "DejaVu Sans" (fonts-dejavu-core)
//   "Bocklin"   -> "PT Serif Caption" (regular and italic; its bold comes from PT Serif Bold)
// A name that is not in the table falls back to the default family. A style whose file is missing
// is synthesised from the regular face by SDL2_ttf. Faces are opened once per file, size and
// synthesised style and kept for the life of the registry.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/text/BitmapFont.h"
#include "runtime/text/FontFace.h"

namespace rt {

class FontRegistry {
public:
    static constexpr std::string_view DEFAULT_FAMILY = "PT Serif";

    struct Family {
        std::string regular, bold, italic, boldItalic;
    };
    struct FaceFile {
        std::string path;
        bool syntheticBold = false;
        bool syntheticItalic = false;
    };

    FontRegistry();  // with the standard table
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // The process-wide registry the text fields use.
    static FontRegistry& shared();

    void addFamily(std::string_view name, Family family);
    void addAlias(std::string_view alias, std::string_view target);
    void addBitmapFont(std::string_view name, std::shared_ptr<BitmapFont> font);
    void removeBitmapFont(std::string_view name);

    // The family or bitmap font a name leads to after aliases, lower-cased; the default family for
    // unknown names.
    std::string resolve(std::string_view name) const;
    bool isBitmapFont(std::string_view name) const;
    FaceFile faceFile(std::string_view name, bool bold, bool italic) const;

    // The face to draw with; throws std::runtime_error when no file of the family can be opened.
    std::shared_ptr<FontFace> face(std::string_view name, float size, bool bold = false, bool italic = false);

private:
    static std::string key(std::string_view name);

    std::map<std::string, Family> _families;
    std::map<std::string, std::string> _aliases;
    std::map<std::string, std::shared_ptr<BitmapFont>> _bitmapFonts;
    std::map<std::string, std::shared_ptr<FontFace>> _faces;
};

}  // namespace rt
