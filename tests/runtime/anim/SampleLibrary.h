#pragma once

// A small library description shared by the animation tests: a movie "Button" with a tweened
// "face" layer and labels, a movie "Screen" nesting "Button", a flipbook "Spinner", and two
// texture groups (scale 1 and 2) each with one atlas.

#include <cstdint>
#include <vector>

#include "runtime/anim/CompressedTexture.h"
#include "runtime/anim/LibraryArchive.h"
#include "runtime/anim/LibraryModel.h"
#include "runtime/io/ImageCodec.h"

namespace rt::anim::fixtures {

inline LibraryModel sampleLibrary() {
    LibraryModel lib;
    lib.frameRate = 10;

    MovieModel button{"Button", {}};
    LayerModel face{"face", false, {}};
    KeyframeModel k0;
    k0.index = 0;
    k0.duration = 4;
    k0.ref = "Dot";
    k0.loc = {0, 0};
    k0.label = "up";
    KeyframeModel k1;
    k1.index = 4;
    k1.duration = 4;
    k1.ref = "Dot";
    k1.loc = {40, 20};
    k1.scale = {2, 2};
    k1.alpha = 0.5;
    k1.ease = 1;
    k1.label = "down";
    face.keyframes = {k0, k1};
    LayerModel shade{"shade", false, {}};
    KeyframeModel s0;
    s0.index = 0;
    s0.duration = 8;
    s0.pivot = {3, 4};
    s0.visible = false;
    s0.tweened = false;
    shade.keyframes = {s0};
    button.layers = {face, shade};

    MovieModel screen{"Screen", {}};
    LayerModel slot{"Ok_link_Close_btn", false, {}};
    KeyframeModel n0;
    n0.index = 0;
    n0.duration = 1;
    n0.ref = "Button";
    n0.skew = {0.1, -0.1};
    slot.keyframes = {n0};
    screen.layers = {slot};

    MovieModel spinner{"Spinner", {}};
    LayerModel frames{"frames", true, {}};
    for (int i = 0; i < 3; ++i) {
        KeyframeModel f;
        f.index = i;
        f.duration = 1;
        f.ref = i % 2 ? "Dot" : "Bar";
        frames.keyframes.push_back(f);
    }
    spinner.layers = {frames};
    lib.movies = {button, screen, spinner};

    TextureGroupModel g1{
        1,
        {AtlasModel{"atlas0.png",
                    {TextureModel{"Dot", 0, 0, 8, 8, {4, 4}}, TextureModel{"Bar", 8, 0, 16, 4, {0, 0}}}}}};
    TextureGroupModel g2{
        2,
        {AtlasModel{"atlas0@2x.png",
                    {TextureModel{"Dot", 0, 0, 16, 16, {8, 8}}, TextureModel{"Bar", 16, 0, 32, 8, {0, 0}}}}}};
    lib.textureGroups = {g1, g2};
    return lib;
}

// Atlas pixels: the group of scale s is (24 s) x (8 s), each pixel's red = the group's scale.
inline rt::Bitmap atlasImage(int scale) {
    return rt::Bitmap(24 * scale, 8 * scale, 0xFF000000u | uint32_t(scale) << 16);
}

// The archive of a library with the sample's atlases, as PNG or as compressed textures.
inline std::vector<uint8_t> archiveBytes(LibraryModel lib, TextureFormat format = TextureFormat::Png) {
    lib.textureFormat = format;
    LibraryArchive archive;
    for (const auto& g : lib.textureGroups)
        for (const auto& a : g.atlases) {
            auto image = atlasImage(static_cast<int>(g.scaleFactor));
            archive.files[a.file] = format == TextureFormat::Png ? rt::ImageCodec::encodePng(image)
                                                                 : CompressedTexture::encode(image);
        }
    archive.model = std::move(lib);
    return archive.write();
}

inline std::vector<uint8_t> sampleArchiveBytes(TextureFormat format = TextureFormat::Png) {
    return archiveBytes(sampleLibrary(), format);
}

}  // namespace rt::anim::fixtures
