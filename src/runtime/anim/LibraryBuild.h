#pragma once

// Builds a library from the bytes of its archive over several frames, so that a large library
// does not stall one frame: the first step reads the archive and its description, each later step
// decodes one atlas image of the chosen texture group, the last assembles the library. Exactly one
// of the two callbacks is called, once, from inside advanceTime: success with the library, or
// failure with the error's message (a malformed archive never throws out of advanceTime). After
// that the build is complete and further steps do nothing; `cancel` stops it without a callback.
//
// The build runs wherever advanceTime is called: on a juggler (it leaves it once complete) or by
// its owner each frame. A callback may destroy the build's owner.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/anim/LibraryArchive.h"
#include "runtime/render/Bitmap.h"
#include "runtime/tween/Animatable.h"

namespace rt::anim {

class Library;

class LibraryBuild : public Animatable {
public:
    using Success = std::function<void(std::shared_ptr<Library>)>;
    using Failure = std::function<void(const std::string& message)>;

    LibraryBuild(std::vector<uint8_t> zipBytes, double contentScale, Success onSuccess, Failure onFailure);

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _stage == Stage::Done; }
    void cancel();
    bool succeeded() const { return _succeeded; }

private:
    enum class Stage { Read, Decode, Done };
    void finish(std::shared_ptr<Library> library, const std::string& error);

    std::vector<uint8_t> _bytes;
    double _contentScale;
    Success _onSuccess;
    Failure _onFailure;
    Stage _stage = Stage::Read;
    LibraryArchive _archive;
    std::map<std::string, Bitmap> _images;
    bool _succeeded = false;
};

}  // namespace rt::anim
