#pragma once

// A TrueType face at one pixel size, through SDL2_ttf. Owns its TTF_Font. A style the file lacks
// (bold or italic) can be synthesised by SDL2_ttf.

#include <memory>
#include <string>

#include "runtime/text/FontFace.h"

typedef struct _TTF_Font TTF_Font;

namespace rt {

class TtfFace : public FontFace {
public:
    // Throws std::runtime_error when the file cannot be opened.
    TtfFace(const std::string& path, int pixelSize, bool syntheticBold, bool syntheticItalic);
    ~TtfFace() override;
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;

    float size() const override { return static_cast<float>(_size); }
    int lineHeight() const override;
    int measure(std::string_view utf8, float letterSpacing) const override;
    void draw(Bitmap& target, int x, int y, std::string_view utf8, uint32_t rgb,
              float letterSpacing) const override;

    const std::string& path() const { return _path; }

private:
    int plainWidth(std::string_view utf8) const;

    std::string _path;
    int _size;
    TTF_Font* _font = nullptr;
};

}  // namespace rt
