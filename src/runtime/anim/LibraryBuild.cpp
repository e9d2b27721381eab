#include "runtime/anim/LibraryBuild.h"

#include "runtime/anim/Library.h"

namespace rt::anim {

LibraryBuild::LibraryBuild(std::vector<uint8_t> zipBytes, double contentScale, Success onSuccess,
                           Failure onFailure)
    : _bytes(std::move(zipBytes)),
      _contentScale(contentScale),
      _onSuccess(std::move(onSuccess)),
      _onFailure(std::move(onFailure)) {}

void LibraryBuild::cancel() {
    _stage = Stage::Done;
    _archive = {};
    _images.clear();
    _bytes.clear();
}

void LibraryBuild::finish(std::shared_ptr<Library> library, const std::string& error) {
    _stage = Stage::Done;
    _succeeded = library != nullptr;
    _archive = {};
    _images.clear();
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

void LibraryBuild::advanceTime(double) {
    try {
        switch (_stage) {
            case Stage::Read:
                _archive = LibraryArchive::read(_bytes, _contentScale);
                _bytes.clear();
                _bytes.shrink_to_fit();
                _stage = Stage::Decode;
                return;
            case Stage::Decode: {
                for (auto& [file, bytes] : _archive.files) {
                    if (_images.count(file)) continue;
                    _images.emplace(file, Library::decodeAtlas(_archive.model.textureFormat, file, bytes));
                    bytes.clear();
                    bytes.shrink_to_fit();
                    if (_images.size() < _archive.files.size()) return;
                    break;
                }
                auto library =
                    Library::fromDecoded(std::move(_archive.model), _contentScale, std::move(_images));
                finish(std::move(library), {});
                return;
            }
            case Stage::Done:
                return;
        }
    } catch (const std::exception& e) {
        finish(nullptr, e.what());
    }
}

}  // namespace rt::anim
