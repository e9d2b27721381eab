#pragma once

// The files the program carries inside itself, taken from the compiled sample content at build
// time (app/CMakeLists.txt): the loader library (the loading screen and the screens shown before
// any download), the splash picture, the quill cursor (hot spot 2, 2) and the intro video. The
// asset manifest is not compiled in: it lies beside the program as xml/asset_manifest.xml.

#include "runtime/io/EmbeddedBytes.h"

QLM_EMBEDDED_BYTES(LoadingScreenBytes)
QLM_EMBEDDED_BYTES(SplashPictureBytes)
QLM_EMBEDDED_BYTES(QuillCursorBytes)
QLM_EMBEDDED_BYTES(CinematicVideoBytes)
