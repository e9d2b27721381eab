#pragma once

// Files compiled into the program. The build's qlm_embed_bytes(TARGET NAME <name> FILE <path>)
// (cmake/EmbedBytes.cmake) generates the definition of rt::embedded::<name>(); code that reads the
// bytes declares it with QLM_EMBEDDED_BYTES(<name>) at namespace scope. The bytes live as long as
// the program and are read only; a library compiled in this way builds with
// rt::anim::Library::fromBytes before anything has been downloaded.

#include <cstdint>
#include <span>

#define QLM_EMBEDDED_BYTES(name)          \
    namespace rt::embedded {              \
    std::span<const std::uint8_t> name(); \
    }
