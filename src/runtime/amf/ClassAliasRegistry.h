// The process-wide table of class aliases: which record type travels under which server class name.
// A record type is registered under the alias its declaration names (or another one); from then on
// `toValue` sends it under that name and `isRecord` recognises decoded objects of that name. An alias
// belongs to one type; registering it again for another type moves it.
#pragma once

#include <string>
#include <typeindex>
#include <unordered_map>

namespace rt {

class ClassAliasRegistry {
public:
    static ClassAliasRegistry& instance();

    template <class R>
    void registerClassAlias() {
        registerClassAlias(R::recordType().defaultAlias(), typeid(R));
    }
    template <class R>
    void registerClassAlias(const std::string& alias) {
        registerClassAlias(alias, typeid(R));
    }
    void registerClassAlias(const std::string& alias, std::type_index type);

    std::string aliasFor(std::type_index type) const;  // "" when the type is not registered
    bool isRegistered(const std::string& alias) const;
    void clear();  // for tests

private:
    std::unordered_map<std::type_index, std::string> _aliasByType;
    std::unordered_map<std::string, std::type_index> _typeByAlias;
};

}  // namespace rt
