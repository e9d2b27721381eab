// Reads a decoded value the way the game reads what it receives: every composite reached from it
// through the accessors the records and the handlers use (lists, their items, members by name,
// lenient conversions), each composite once, without recursion and up to a bound, so that a fuzzer
// exercises what reads the values and not only what decodes them.
#pragma once

#include <cstddef>
#include <set>
#include <vector>

#include "runtime/amf/Value.h"

namespace qlmfuzz {

// Calls `visit` on `root` and on every composite below it (members, list items, array and vector
// elements, dictionary keys and values, a collection's source), at most `maxComposites` of them.
template <class Visit>
void readEveryValue(const rt::Value& root, Visit&& visit, size_t maxComposites = 512) {
    std::set<const void*> seen;
    std::vector<rt::Value> pending{root};
    auto push = [&](const rt::Value& v) {
        if (v.isComposite() && !v.isNull() && seen.insert(v.identity()).second) pending.push_back(v);
    };
    size_t read = 0;
    while (!pending.empty() && read < maxComposites) {
        rt::Value v = std::move(pending.back());
        pending.pop_back();
        ++read;
        (void)v.toBool(), (void)v.toNumber(), (void)v.toInt(), (void)v.toUint(), (void)v.toString();
        (void)v.size();
        visit(v);
        if (v.isList()) {
            std::vector<rt::Value> items = v.listItems();
            for (size_t i = 0; i <= items.size(); ++i) (void)v.at(i);
            for (const auto& item : items) push(item);
        }
        push(v.get("source"));
        if (v.isObject()) {
            for (const auto& member : v.asObject().members) {
                (void)v.get(member.first), (void)v.has(member.first);
                push(member.second);
            }
        } else if (v.isArray()) {
            for (const auto& e : v.asArray().dense) push(e);
            for (const auto& member : v.asArray().assoc) {
                (void)v.get(member.first);
                push(member.second);
            }
        } else if (v.isVector()) {
            for (const auto& e : v.asVector().items) push(e);
        } else if (v.isDictionary()) {
            for (const auto& [key, e] : v.asDictionary().entries) push(key), push(e);
        }
    }
}

}  // namespace qlmfuzz
