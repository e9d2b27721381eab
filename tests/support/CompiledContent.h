#pragma once

// The sample content as the build compiled it (QLM_BINARY_DIR/content): whether it is there, and
// an animation library built from it by its logical path through the asset map.

#include <memory>
#include <string>

#include "runtime/anim/Library.h"

namespace qlmtest {

bool compiledContentExists();
std::shared_ptr<rt::anim::Library> compiledLibrary(const std::string& logicalPath);
// The bytes of a compiled file by its logical path ("" when the map lacks it).
std::string compiledFile(const std::string& logicalPath);

}  // namespace qlmtest
