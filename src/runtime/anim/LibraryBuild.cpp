/*
 * Builds a library in steps, moving from idle through decoding to done. The pool job reads the
 * archive and queues one decode per atlas; advanceTime polls the futures without blocking and
 * assembles the library once all are ready. The pool jobs capture no pointer to the build, so they
 * can outlast it. Errors inside a job travel through its future and surface in advanceTime, which
 * turns them into the failure callback.
 */
#include "runtime/anim/LibraryBuild.h"

#include "runtime/anim/Library.h"
#include "runtime/anim/LibraryArchive.h"
#include "runtime/io/DecodePool.h"

namespace rt::anim {

LibraryBuild::LibraryBuild(std::vector<uint8_t> zipBytes, double contentScale, Success onSuccess,
                           Failure onFailure, DecodePool* pool)
    : _bytes(std::move(zipBytes)),
      _contentScale(contentScale),
      _onSuccess(std::move(onSuccess)),
      _onFailure(std::move(onFailure)),
      _pool(pool ? pool : &DecodePool::shared()) {}

void LibraryBuild::start() {
    if (_stage != Stage::Idle) return;
    _stage = Stage::Decode;
    // The job owns its inputs; a cancelled build leaves it to finish on its own.
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(_bytes));
    _bytes = {};
    DecodePool* pool = _pool;
    double scale = _contentScale;
    // The job queues the atlas decodes but does not wait for them, so it never holds a pool thread
    // while they run.
    _read = pool->submit([bytes, pool, scale] {
        LibraryArchive archive = LibraryArchive::read(*bytes, scale);
        // Frees the zipped bytes before the atlases are decoded, which lowers peak memory.
        bytes->clear();
        bytes->shrink_to_fit();
        Decoded decoded;
        decoded.model = std::move(archive.model);
        TextureFormat format = decoded.model.textureFormat;
        for (auto& entry : archive.files) {
            const auto& file = entry.first;
            // Shared by the decode job and the finished library's file map, so the bytes live
            // until both let go.
            auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(entry.second));
            decoded.files.emplace(file, kept);
            decoded.images.emplace(file, pool->submit([format, file, kept] {
                return Library::decodeAtlas(format, file, *kept);
            }));
        }
        return decoded;
    });
}

void LibraryBuild::cancel() {
    _stage = Stage::Done;
    _read = {};
    _decoded.reset();
    _bytes.clear();
}

void LibraryBuild::finish(std::shared_ptr<Library> library, const std::string& error) {
    _stage = Stage::Done;
    _succeeded = library != nullptr;
    _read = {};
    _decoded.reset();
    _bytes.clear();
    // Move the callbacks out first: either may destroy this build.
    auto onSuccess = std::move(_onSuccess);
    auto onFailure = std::move(_onFailure);
    if (library) {
        if (onSuccess) onSuccess(std::move(library));
    } else if (onFailure) {
        onFailure(error);
    }
}

void LibraryBuild::assemble() {
    std::map<std::string, Bitmap> images;
    // get() rethrows a decode error, so the first failing file in name order supplies the message.
    for (auto& [file, image] : _decoded->images) images.emplace(file, image.get());
    auto library = Library::fromDecoded(std::move(_decoded->model), _contentScale, std::move(images),
                                        std::move(_decoded->files));
    finish(std::move(library), {});
}

void LibraryBuild::advanceTime(double) {
    try {
        switch (_stage) {
            case Stage::Idle:
                start();
                return;
            case Stage::Decode:
                // A future yields its value once, so _decoded also marks that _read has been
                // consumed. The images are then checked in the same step.
                if (!_decoded) {
                    if (!DecodePool::isReady(_read)) return;
                    _decoded = _read.get();
                }
                for (const auto& [file, image] : _decoded->images)
                    if (!DecodePool::isReady(image)) return;
                assemble();
                return;
            case Stage::Done:
                return;
        }
    } catch (const std::exception& e) {
        finish(nullptr, e.what());
    }
}

}  // namespace rt::anim
