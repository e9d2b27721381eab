/*
 * Keeps two maps that mirror each other, alias to type and type to alias, so that either side is
 * found by one hash lookup. Registering drops the old pairing of both sides before it adds the new
 * one.
 */
#include "runtime/amf/ClassAliasRegistry.h"

#include <stdexcept>

namespace rt {

ClassAliasRegistry& ClassAliasRegistry::instance() {
    static ClassAliasRegistry registry;
    return registry;
}

void ClassAliasRegistry::registerClassAlias(const std::string& alias, std::type_index type) {
    if (alias.empty()) throw std::logic_error("[ClassAliasRegistry] empty alias");
    if (auto it = _typeByAlias.find(alias); it != _typeByAlias.end()) {
        _aliasByType.erase(it->second);
        _typeByAlias.erase(it);
    }
    // Without this a type registered as "x" and then as "y" would leave "x" behind in
    // _typeByAlias, still answering isRegistered.
    if (auto it = _aliasByType.find(type); it != _aliasByType.end()) {
        _typeByAlias.erase(it->second);
        _aliasByType.erase(it);
    }
    _aliasByType.emplace(type, alias);
    _typeByAlias.emplace(alias, type);
}

std::string ClassAliasRegistry::aliasFor(std::type_index type) const {
    auto it = _aliasByType.find(type);
    return it == _aliasByType.end() ? std::string() : it->second;
}

bool ClassAliasRegistry::isRegistered(const std::string& alias) const {
    return _typeByAlias.count(alias) > 0;
}

void ClassAliasRegistry::clear() {
    _aliasByType.clear();
    _typeByAlias.clear();
}

}  // namespace rt
