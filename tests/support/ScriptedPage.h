// Header only: a hosting page for the web build's handlers. Every call is logged as
// "method|arg|arg..."; a method answers what was scripted for it (true when nothing was), or throws
// when scripted to fail; the callbacks the client registers can be invoked by name.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "com/halcyra/platform/PlatformClient.h"

namespace qlmtest {

class ScriptedPage : public halcyra::platform::PageBridge {
public:
    bool available() const override { return true; }
    rt::Value call(const std::string& method, const std::vector<std::string>& args) override {
        std::string line = method;
        for (auto& a : args) line += "|" + a;
        calls.push_back(line);
        if (failing.count(method)) throw std::runtime_error("the page threw in " + method);
        auto it = answers.find(method);
        return it == answers.end() ? rt::Value(true) : it->second;
    }
    void addCallback(const std::string& name, std::function<void(const rt::Value&)> fn) override {
        callbacks[name] = std::move(fn);
    }
    // Calls back as the page would; false when nothing is registered under the name.
    bool invoke(const std::string& name, const rt::Value& value) {
        auto it = callbacks.find(name);
        if (it == callbacks.end()) return false;
        auto fn = it->second;
        fn(value);
        return true;
    }
    size_t count(const std::string& method) const {
        size_t n = 0;
        for (auto& c : calls) n += c == method || c.rfind(method + "|", 0) == 0;
        return n;
    }

    std::vector<std::string> calls;
    std::map<std::string, rt::Value> answers;
    std::set<std::string> failing;
    std::map<std::string, std::function<void(const rt::Value&)>> callbacks;
};

}  // namespace qlmtest
