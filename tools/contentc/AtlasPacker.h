#pragma once

// Packs images into one atlas image with shelves: tallest first (ties by input order), 2 pixels
// apart, in a power-of-two width just large enough (at most `maxWidth`, and as tall as that at most).
// Placements come back in input order, since the order of an atlas's regions is meaningful to its readers
// (the scene view stacks by it).

#include <string>
#include <vector>

#include "Canvas.h"

namespace contentc {

struct AtlasPlacement {
    int x = 0, y = 0, width = 0, height = 0;
};

struct PackedAtlas {
    Canvas image{1, 1};
    std::vector<AtlasPlacement> placements;
};

PackedAtlas packAtlas(const std::vector<const Canvas*>& images, int maxWidth = 4096);

// The same over as many atlases as the size limit needs: one atlas, exactly as `packAtlas` packs it,
// when the images fit; otherwise the images, tallest first, fill one atlas after another.
// `page[i]` is the atlas that holds image i.
struct PackedPages {
    std::vector<PackedAtlas> atlases;
    std::vector<size_t> page;
};
PackedPages packAtlasPages(const std::vector<const Canvas*>& images, int maxWidth = 4096);

// A region in the XML form of texture atlases:
//   <TextureAtlas imagePath="file.png">
//     <SubTexture name="n" x y width height [frameX frameY frameWidth frameHeight]/>
//   </TextureAtlas>
// frameX/frameY are the negated offset of the trimmed pixels inside the full frame, so a trimmed
// region drawn at the origin lands where the untrimmed image would.
struct AtlasRegion {
    std::string name;
    AtlasPlacement rect;
    bool trimmed = false;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

std::string atlasXml(const std::string& imagePath, const std::vector<AtlasRegion>& regions);

}  // namespace contentc
