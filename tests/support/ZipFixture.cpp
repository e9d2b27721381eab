/*
 * Writes the entries into a libzip archive whose storage is a growing memory buffer, then reads
 * the finished bytes back out of that buffer. A step that fails while the archive is being made
 * throws std::runtime_error.
 */
#include "support/ZipFixture.h"

#include <zip.h>

#include <cstdio>
#include <stdexcept>

namespace qlmtest {

std::vector<uint8_t> makeZip(const std::vector<ZipEntry>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (buffer == nullptr) throw std::runtime_error("makeZip: no buffer source");
    // Closing the archive drops its reference to the source; this extra one keeps the buffer alive
    // to be read afterwards.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
    if (archive == nullptr) {
        zip_source_free(buffer);
        throw std::runtime_error("makeZip: cannot open the buffer");
    }
    for (const auto& entry : entries) {
        // The final 0 leaves the bytes owned by `entries`. libzip reads them only in zip_close, so
        // they must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        // With the overwrite flag, a second entry of the same name replaces the first.
        zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            throw std::runtime_error("makeZip: cannot add " + entry.name);
        }
        if (entry.store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("makeZip: cannot close");

    std::vector<uint8_t> out;
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        out.resize(static_cast<size_t>(size));
        zip_source_read(buffer, out.data(), out.size());
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&err);
    return out;
}

}  // namespace qlmtest
