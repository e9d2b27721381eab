// The one declaration of a server record's fields. A record type lists each field once, by its wire
// name and member pointer; that list converts the record to a typed `Value` (sealed members in
// declaration order, class name = the registered alias) and back, and its default alias is what
// `ClassAliasRegistry` registers.
//
//   struct SharedUser {
//       uint32_t userId = 0;
//       std::string userName;
//       static const rt::RecordType<SharedUser>& recordType() {
//           static const rt::RecordType<SharedUser> t("com.example.SharedUser",
//               {rt::field("userId", &SharedUser::userId), rt::field("userName", &SharedUser::userName)});
//           return t;
//       }
//   };
//   rt::Value v = rt::toValue(user);  rt::fromValue<SharedUser>(v);  rt::isRecord<SharedUser>(v);
//
// Field types: bool, int32_t, uint32_t, int64_t, double, std::string, Date, Value, std::optional<X>,
// std::vector<X> (from any list, ArrayCollections included) and other record types. Decoding is lenient
// as the peers are: a missing field keeps its default, a number in text is read as a number.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "runtime/amf/ClassAliasRegistry.h"
#include "runtime/amf/Value.h"

namespace rt {

template <class T>
struct FieldCodec;

template <class T>
concept Record = requires {
    T::recordType();
};

template <class R>
struct Field {
    MemberName name;  // made once, shared by the members of every value made of a record
    std::function<Value(const R&)> get;
    std::function<void(R&, const Value&)> set;
};

template <class R>
class RecordType {
public:
    RecordType(std::string alias, std::vector<Field<R>> fields)
        : _alias(std::move(alias)), _fields(std::move(fields)) {}
    const std::string& defaultAlias() const { return _alias; }
    const std::vector<Field<R>>& fields() const { return _fields; }

private:
    std::string _alias;
    std::vector<Field<R>> _fields;
};

template <class R, class M>
Field<R> field(std::string name, M R::*member) {
    return Field<R>{std::move(name), [member](const R& r) { return FieldCodec<M>::toValue(r.*member); },
                    [member](R& r, const Value& v) { r.*member = FieldCodec<M>::fromValue(v); }};
}

// The alias a record type is sent under: its registered alias, or none (an anonymous object) when the
// type has not been registered.
template <Record R>
std::string aliasOf() {
    return ClassAliasRegistry::instance().aliasFor(typeid(R));
}

template <Record R>
Value toValue(const R& r) {
    const auto& t = R::recordType();
    Value v = Value::objectWithRoom(aliasOf<R>(), t.fields().size());
    auto& o = v.asObject();
    o.dynamic = false;
    for (auto& f : t.fields()) o.members.emplace_back(f.name, f.get(r));
    o.sealedCount = o.members.size();
    return v;
}

template <Record R>
R fromValue(const Value& v) {
    R r{};
    for (auto& f : R::recordType().fields())
        if (v.has(f.name)) f.set(r, v.get(f.name));
    return r;
}

// "Is this value an R": an object sent under R's registered alias.
template <Record R>
bool isRecord(const Value& v) {
    std::string alias = aliasOf<R>();
    return !alias.empty() && v.isA(alias);
}

template <>
struct FieldCodec<bool> {
    static Value toValue(bool b) { return Value(b); }
    static bool fromValue(const Value& v) { return v.isString() ? v.asString() == "true" : v.toBool(); }
};
template <>
struct FieldCodec<int32_t> {
    static Value toValue(int32_t i) { return Value(i); }
    static int32_t fromValue(const Value& v) { return v.toInt(); }
};
template <>
struct FieldCodec<uint32_t> {
    static Value toValue(uint32_t u) { return Value(u); }
    static uint32_t fromValue(const Value& v) { return v.toUint(); }
};
template <>
struct FieldCodec<int64_t> {
    static Value toValue(int64_t i) { return Value(i); }
    static int64_t fromValue(const Value& v) {
        if (v.isString()) {
            try {
                return std::stoll(v.asString());
            } catch (...) {
                return 0;
            }
        }
        double d = v.toNumber();
        if (!(d >= -9.2e18 && d <= 9.2e18)) return 0;
        return static_cast<int64_t>(d);
    }
};
template <>
struct FieldCodec<double> {
    static Value toValue(double d) { return Value(d); }
    static double fromValue(const Value& v) { return v.toNumber(); }
};
template <>
struct FieldCodec<std::string> {
    static Value toValue(const std::string& s) { return Value(s); }
    static std::string fromValue(const Value& v) { return v.isNullish() ? std::string() : v.toString(); }
};
template <>
struct FieldCodec<Date> {
    static Value toValue(Date d) { return Value(d); }
    static Date fromValue(const Value& v) {
        return v.isDate() ? v.asDate() : Date{v.isNumber() ? v.asNumber() : 0};
    }
};
template <>
struct FieldCodec<Value> {
    static Value toValue(const Value& v) { return v; }
    static Value fromValue(const Value& v) { return v; }
};
template <class X>
struct FieldCodec<std::optional<X>> {
    static Value toValue(const std::optional<X>& x) {
        return x ? FieldCodec<X>::toValue(*x) : Value(nullptr);
    }
    static std::optional<X> fromValue(const Value& v) {
        if (v.isNullish()) return std::nullopt;
        return FieldCodec<X>::fromValue(v);
    }
};
template <class X>
struct FieldCodec<std::vector<X>> {
    static Value toValue(const std::vector<X>& xs) {
        Value a = Value::array();
        a.asArray().dense.reserve(xs.size());
        for (auto& x : xs) a.asArray().dense.push_back(FieldCodec<X>::toValue(x));
        return a;
    }
    static std::vector<X> fromValue(const Value& v) {
        std::vector<X> xs;
        for (auto& e : v.listItems()) xs.push_back(FieldCodec<X>::fromValue(e));
        return xs;
    }
};
template <Record R>
struct FieldCodec<R> {
    static Value toValue(const R& r) { return rt::toValue(r); }
    static R fromValue(const Value& v) { return rt::fromValue<R>(v); }
};

}  // namespace rt
