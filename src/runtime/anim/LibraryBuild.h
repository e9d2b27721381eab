#pragma once

// Builds a library from the bytes of its archive without stalling a frame: the first step hands
// the archive to the decode pool, which reads it and decodes the atlas images of the chosen texture
// group side by side; each later step looks whether all of them are in, and the step that finds them
// assembles the library on the calling thread. Exactly one of the two callbacks is called, once,
// from inside advanceTime: success with the library, or failure with the error's message (a
// malformed archive or a failing decode never throws out of advanceTime). After that the build is
// complete and further steps do nothing; `cancel` stops it without a callback (work already on the
// pool finishes there and is dropped). `start` hands the work to the pool early, before the first
// step, so that the owner can prepare several builds at once.
//
// The build runs wherever advanceTime is called: on a juggler (it leaves it once complete) or by
// its owner each frame. A callback may destroy the build's owner.

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/anim/LibraryModel.h"
#include "runtime/render/Bitmap.h"
#include "runtime/tween/Animatable.h"

namespace rt {
class DecodePool;
}

namespace rt::anim {

class Library;

class LibraryBuild : public Animatable {
public:
    using Success = std::function<void(std::shared_ptr<Library>)>;
    using Failure = std::function<void(const std::string& message)>;

    // The pool must outlive the build; none means the process's pool.
    LibraryBuild(std::vector<uint8_t> zipBytes, double contentScale, Success onSuccess, Failure onFailure,
                 DecodePool* pool = nullptr);

    void start();
    void advanceTime(double seconds) override;
    bool isComplete() const override { return _stage == Stage::Done; }
    void cancel();
    bool succeeded() const { return _succeeded; }

private:
    enum class Stage { Idle, Decode, Done };
    // What the pool hands back: the archive (its files moved into `files`) and one decode per atlas.
    struct Decoded {
        LibraryModel model;
        std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
        std::map<std::string, std::future<Bitmap>> images;
    };
    void finish(std::shared_ptr<Library> library, const std::string& error);
    void assemble();

    std::vector<uint8_t> _bytes;
    double _contentScale;
    Success _onSuccess;
    Failure _onFailure;
    DecodePool* _pool;
    Stage _stage = Stage::Idle;
    std::future<Decoded> _read;
    std::optional<Decoded> _decoded;
    bool _succeeded = false;
};

}  // namespace rt::anim
