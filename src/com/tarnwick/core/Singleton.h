// Base of the process-wide singletons: `T::instance()` creates the object on first use and keeps
// it to the end of the process (or to SingletonRegistry::resetAll()). Constructing a second T
// while one lives throws std::logic_error with the class's own refusal text.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "com/tarnwick/core/SingletonRegistry.h"

namespace tarnwick::core {

template <class T>
class Singleton {
public:
    static T& instance() {
        if (!slot()) {
            SingletonRegistry::add(typeid(T).name(), [] { slot().reset(); });
            slot() = std::make_unique<T>();
        }
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    explicit Singleton(const std::string& refusal) {
        if (live()) throw std::logic_error(refusal);
        live() = true;
    }
    ~Singleton() { live() = false; }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> p;
        return p;
    }
    static bool& live() {
        static bool flag = false;
        return flag;
    }
};

}  // namespace tarnwick::core
