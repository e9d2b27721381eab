// Field helpers beyond the plain ones of RecordType: a collection that the server sends either as a
// list or as a map (an object whose values count, in order, without regard to their keys). Elements
// of another type than the field's are left out: a record field keeps only objects sent under that
// record's alias, a number field only numbers.
#pragma once

#include <string>
#include <vector>

#include "runtime/amf/RecordType.h"

namespace qlm::persist {

template <class E>
bool isElementOf(const rt::Value& v) {
    if constexpr (rt::Record<E>)
        return rt::isRecord<E>(v);
    else if constexpr (std::is_arithmetic_v<E>)
        return v.isNumber();
    else
        return true;
}

// The values of a list (an array's dense part, then its named entries), or of a map's members in
// order; nothing for any other value.
inline std::vector<rt::Value> mapOrListItems(const rt::Value& v) {
    std::vector<rt::Value> out;
    if (v.isArray()) {
        out = v.asArray().dense;
        for (auto& m : v.asArray().assoc) out.push_back(m.second);
    } else if (v.isList()) {
        out = v.listItems();
    } else if (v.isObject()) {
        for (auto& m : v.asObject().members) out.push_back(m.second);
    } else if (v.isDictionary()) {
        for (auto& e : v.asDictionary().entries) out.push_back(e.second);
    }
    return out;
}

template <class R, class E>
rt::Field<R> mapOrList(std::string name, std::vector<E> R::*member) {
    return rt::Field<R>{std::move(name),
                        [member](const R& r) { return rt::FieldCodec<std::vector<E>>::toValue(r.*member); },
                        [member](R& r, const rt::Value& v) {
                            std::vector<E> out;
                            for (auto& e : mapOrListItems(v))
                                if (isElementOf<E>(e)) out.push_back(rt::FieldCodec<E>::fromValue(e));
                            r.*member = std::move(out);
                        }};
}

}  // namespace qlm::persist
