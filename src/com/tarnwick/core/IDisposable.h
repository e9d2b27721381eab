// The one operation of everything that releases its resources explicitly: after dispose() the
// object holds no listeners, textures or children and is not used again.
#pragma once

namespace tarnwick::core {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void dispose() = 0;
};

}  // namespace tarnwick::core
