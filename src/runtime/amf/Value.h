// A dynamic value as AMF and JSON carry it: undefined, null, booleans, 32-bit integers, doubles, text,
// dates (milliseconds since the epoch, UTC), XML text, and shared composites (arrays with a dense and an
// associative part, objects with a class name and sealed and dynamic members, byte arrays, typed vectors,
// dictionaries).
//
// Scalars are copied. Composites are shared: copying a Value that holds an object copies the handle, so a
// graph decoded with references keeps its identity (`sameRef`) and a change through one handle shows
// through every other. A handle may be weak (`weak()`): the decoders use weak handles for references back
// to an enclosing composite, so a cyclic graph is freed once its root goes; a weak handle whose target is
// gone reads as null.
//
// Reading a member or element that is not there gives undefined; asking a value for the wrong kind
// (`asString()` on a number) throws, while the `to...` conversions never do.
#pragma once

#include <atomic>
#include <compare>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

class Value;

enum class ValueKind {
    Undefined,
    Null,
    Bool,
    Int,
    Double,
    String,
    Date,
    Xml,
    Array,
    Object,
    ByteArray,
    Vector,
    Dictionary,
};

std::string_view valueKindName(ValueKind kind);

// A point in time in milliseconds since 1970-01-01 UTC, as AMF dates carry it.
struct Date {
    double ms = 0;
    bool operator==(const Date&) const = default;
};

// XML text; `document` tells the legacy XML document form from the E4X form.
struct Xml {
    std::string text;
    bool document = false;
    bool operator==(const Xml&) const = default;
};

// The name of a member or of an associative entry: text fixed once made, cheap to copy. Names are
// shared: the same text gives one copy, kept for the life of the process, which every name of that
// text points at, so that the decoders give each member the name of its traits without copying it.
// Past a bounded total of shared text (outside input may send any number of names) a name keeps its
// own copy. A name reads as a `std::string_view`, converts to `std::string` and compares with texts.
//
// A name is one word: it points at its text, which its length precedes (4 bytes, so that the text
// starts 4-aligned); its lowest bit is set when the text is the name's own copy.
class MemberName {
public:
    MemberName() = default;
    MemberName(std::string_view text);
    MemberName(const char* text) : MemberName(std::string_view(text)) {}
    MemberName(const std::string& text) : MemberName(std::string_view(text)) {}
    MemberName(const MemberName& o) : _bits(o._bits) {
        if (o.owned()) copyOwned();
    }
    MemberName(MemberName&& o) noexcept : _bits(o._bits) { o._bits = emptyBits(); }
    MemberName& operator=(MemberName o) noexcept {
        swap(o);
        return *this;
    }
    ~MemberName() {
        if (owned()) freeOwned();
    }
    void swap(MemberName& o) noexcept { std::swap(_bits, o._bits); }

    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }
    const char* data() const { return reinterpret_cast<const char*>(_bits & ~uintptr_t(1)); }
    size_t size() const {
        uint32_t n;
        std::memcpy(&n, data() - sizeof n, sizeof n);
        return n;
    }
    size_t length() const { return size(); }
    bool empty() const { return size() == 0; }
    // Both names point at the same shared text (so they are equal, without comparing the text).
    bool sameText(const MemberName& o) const { return _bits == o._bits; }

    friend bool operator==(const MemberName& a, const MemberName& b) {
        return a.sameText(b) || a.view() == b.view();
    }
    friend bool operator==(const MemberName& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const MemberName& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const MemberName& a, const char* b) { return a.view() == b; }
    friend std::strong_ordering operator<=>(const MemberName& a, const MemberName& b) {
        return a.view().compare(b.view()) <=> 0;
    }
    friend std::string operator+(const MemberName& a, std::string_view b) {
        std::string s(a.view());
        s += b;
        return s;
    }
    friend std::string operator+(std::string_view a, const MemberName& b) {
        std::string s(a);
        s += b.view();
        return s;
    }

private:
    // The text of the empty name (its length, 0, then no text).
    alignas(4) static constexpr char EMPTY[sizeof(uint32_t) + 1] = {};
    static uintptr_t emptyBits() { return reinterpret_cast<uintptr_t>(EMPTY + sizeof(uint32_t)); }
    bool owned() const { return _bits & 1; }
    void copyOwned();  // makes the text this name's own copy
    void freeOwned() noexcept;
    uintptr_t _bits = emptyBits();
};

std::ostream& operator<<(std::ostream& os, const MemberName& n);

using Member = std::pair<MemberName, Value>;

// Set on a composite once a weak handle to it has been made (it stays set); a copy of the composite
// starts clear. With it a writer can tell the only handle to a composite from one of several.
class WeakMark {
public:
    WeakMark() = default;
    WeakMark(const WeakMark&) noexcept {}
    WeakMark& operator=(const WeakMark&) noexcept { return *this; }
    void set() const noexcept { _set.store(true, std::memory_order_relaxed); }
    bool isSet() const noexcept { return _set.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<bool> _set{false};
};

struct ArrayData {
    std::vector<Value> dense;
    std::vector<Member> assoc;  // in the order received or set
    WeakMark weakMark;
};

struct ObjectData;

using Bytes = std::vector<uint8_t>;

enum class VectorType { Int, Uint, Double, Object };

struct VectorData {
    VectorType type = VectorType::Object;
    bool fixed = false;
    std::string typeName;  // element class name of an object vector
    std::vector<Value> items;
    WeakMark weakMark;
};

struct DictionaryData {
    bool weakKeys = false;
    std::vector<std::pair<Value, Value>> entries;
    WeakMark weakMark;
};

class Value {
public:
    Value() : _raw(0) {}  // undefined
    Value(std::nullptr_t) : _kind(ValueKind::Null), _raw(0) {}
    Value(bool b) : _kind(ValueKind::Bool), _raw(0) { _b = b; }
    Value(int32_t i) : _kind(ValueKind::Int), _raw(0) { _i = i; }
    Value(uint32_t u);  // an int when it fits, else a double
    Value(int64_t i);   // an int when it fits, else a double (exact below 2^53)
    Value(double d) : _kind(ValueKind::Double), _d(d) {}
    Value(const char* s) : _kind(ValueKind::String), _s(s) {}
    Value(std::string s) : _kind(ValueKind::String), _s(std::move(s)) {}
    Value(std::string_view s) : _kind(ValueKind::String), _s(s) {}
    Value(Date d) : _kind(ValueKind::Date), _date(d) {}
    Value(Xml x);
    Value(const Value& o) : _kind(o._kind), _weak(o._weak) { copyFrom(o); }
    Value(Value&& o) noexcept : _kind(o._kind), _weak(o._weak) { moveFrom(o); }
    Value& operator=(const Value& o) {
        Value copy(o);  // first, as `o` may live inside what this value holds
        return *this = std::move(copy);
    }
    Value& operator=(Value&& o) noexcept {
        if (this == &o) return *this;
        Value moved(std::move(o));  // first, as `o` may live inside what this value holds
        destroy();
        _kind = moved._kind;
        _weak = moved._weak;
        moveFrom(moved);
        return *this;
    }
    ~Value() { destroy(); }
    template <class T>
    Value(const T*) = delete;  // no accidental pointer-to-bool

    static Value undefined() { return Value(); }
    static Value null() { return Value(nullptr); }
    static Value array(std::vector<Value> dense = {});
    static Value object(std::string className = {});
    // An object with room for `members` members before it allocates again (a decoder knows how many).
    static Value objectWithRoom(std::string_view className, size_t members);
    // An anonymous dynamic object with the given members, in order.
    static Value object(std::initializer_list<Member> members);
    static Value byteArray(Bytes bytes = {});
    static Value vector(VectorType type, std::vector<Value> items = {}, std::string typeName = {},
                        bool fixed = false);
    static Value dictionary(bool weakKeys = false);

    ValueKind kind() const { return _kind; }
    bool isUndefined() const { return kind() == ValueKind::Undefined; }
    bool isNull() const;  // null, or a weak handle whose target is gone
    bool isNullish() const { return isUndefined() || isNull(); }
    bool isBool() const { return kind() == ValueKind::Bool; }
    bool isInt() const { return kind() == ValueKind::Int; }
    bool isDouble() const { return kind() == ValueKind::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return kind() == ValueKind::String; }
    bool isDate() const { return kind() == ValueKind::Date; }
    bool isXml() const { return kind() == ValueKind::Xml; }
    bool isArray() const { return kind() == ValueKind::Array && !isNull(); }
    bool isObject() const { return kind() == ValueKind::Object && !isNull(); }
    bool isByteArray() const { return kind() == ValueKind::ByteArray && !isNull(); }
    bool isVector() const { return kind() == ValueKind::Vector && !isNull(); }
    bool isDictionary() const { return kind() == ValueKind::Dictionary && !isNull(); }
    bool isComposite() const { return kind() >= ValueKind::Array; }
    // An object whose class name is `className`.
    bool isA(std::string_view className) const;

    // Strict accessors: throw std::logic_error "[Value] ..." on another kind.
    bool asBool() const;
    int32_t asInt() const;
    double asNumber() const;  // an int or a double
    const std::string& asString() const;
    Date asDate() const;
    const Xml& asXml() const;
    ArrayData& asArray() const;
    ObjectData& asObject() const;
    Bytes& asByteArray() const;
    VectorData& asVector() const;
    DictionaryData& asDictionary() const;

    // Lenient conversions, never throwing.
    bool toBool() const;
    double toNumber() const;       // NaN for what is no number
    int32_t toInt() const;         // ECMAScript ToInt32
    uint32_t toUint() const;       // ECMAScript ToUint32
    std::string toString() const;  // text as it is, numbers in shortest form
    // One line, for logs and test failures: a composite reached twice is printed once, marked "&n",
    // then as "*n"; the text stops at MAX_DEBUG_LENGTH characters, ending in "...".
    static constexpr size_t MAX_DEBUG_LENGTH = 64 * 1024;
    std::string toDebugString() const;

    // Members of an object, or associative entries of an array. `get` gives undefined when absent. A
    // const Value is a const handle, not a const composite: `set` and `push` change the shared contents.
    const Value& get(std::string_view name) const;
    bool has(std::string_view name) const;
    Value& set(std::string_view name, Value v) const;  // replaces or appends (objects: as a dynamic member)
    bool remove(std::string_view name) const;
    // Elements of an array's dense part, of a vector, or of a list proxy (ArrayCollection).
    const Value& at(size_t index) const;
    size_t size() const;  // dense elements of an array or vector, members of an object
    Value& push(Value v) const;

    // An ordered list: a plain array's dense part, a vector, or the source of an ArrayCollection.
    bool isList() const;
    std::vector<Value> listItems() const;

    // Same composite (or both the same scalar kind and value).
    bool sameRef(const Value& other) const;
    // A weak handle to the same composite; scalars come back as they are.
    Value weak() const;
    const void* identity() const;  // address of the composite, or nullptr

    // Deep equality: ints and doubles compare by number, NaN equals NaN, composites by contents (class
    // name, sealed count, dynamic flag and member order included); cycles are followed once.
    bool operator==(const Value& other) const;

private:
    friend class Amf3Reader;  // decodes straight into values already in place
    friend class Amf3Writer;  // meets a composite held by this one handle only once

    // The one handle to its composite, and no weak handle was ever made to it: a walk of the graph
    // that holds it meets it only here. A byte array never counts as held once.
    bool soleHandle() const;

    // Scalars and text are kept in the value; a composite (and XML text, shared as it never changes)
    // by a strong or a weak pointer to its shared data.
    ValueKind _kind = ValueKind::Undefined;
    bool _weak = false;  // a composite held by `_weakData`
    union {
        uint64_t _raw;  // the bits of a scalar, copied as they are
        bool _b;
        int32_t _i;
        double _d;
        Date _date;
        std::string _s;
        std::shared_ptr<void> _data;
        std::weak_ptr<void> _weakData;
    };

    static bool isTrivial(ValueKind k) { return k <= ValueKind::Double || k == ValueKind::Date; }
    bool holdsData() const { return _kind == ValueKind::Xml || _kind >= ValueKind::Array; }
    void copyFrom(const Value& o) {
        if (isTrivial(_kind))
            _raw = o._raw;
        else if (_kind == ValueKind::String)
            new (&_s) std::string(o._s);
        else if (_weak)
            new (&_weakData) std::weak_ptr<void>(o._weakData);
        else
            new (&_data) std::shared_ptr<void>(o._data);
    }
    void moveFrom(Value& o) noexcept {
        if (isTrivial(_kind))
            _raw = o._raw;
        else if (_kind == ValueKind::String)
            new (&_s) std::string(std::move(o._s));
        else if (_weak)
            new (&_weakData) std::weak_ptr<void>(std::move(o._weakData));
        else
            new (&_data) std::shared_ptr<void>(std::move(o._data));
    }
    void destroy() noexcept {
        if (isTrivial(_kind)) return;
        if (_kind == ValueKind::String)
            _s.~basic_string();
        else if (_weak)
            _weakData.~weak_ptr();
        else
            _data.~shared_ptr();
    }
    template <class T>
    static constexpr ValueKind kindOf() {
        if constexpr (std::is_same_v<T, ArrayData>) return ValueKind::Array;
        if constexpr (std::is_same_v<T, ObjectData>) return ValueKind::Object;
        if constexpr (std::is_same_v<T, Bytes>) return ValueKind::ByteArray;
        if constexpr (std::is_same_v<T, VectorData>) return ValueKind::Vector;
        if constexpr (std::is_same_v<T, DictionaryData>) return ValueKind::Dictionary;
        if constexpr (std::is_same_v<T, Xml>) return ValueKind::Xml;
    }
    void* data() const { return _weak ? _weakData.lock().get() : _data.get(); }
    template <class T>
    static Value holding(std::shared_ptr<T> d) {
        Value v;
        v._kind = kindOf<T>();
        new (&v._data) std::shared_ptr<void>(std::move(d));
        return v;
    }
    template <class T>
    T* composite() const {
        return _kind == kindOf<T>() ? static_cast<T*>(data()) : nullptr;
    }
    template <class T>
    T& compositeOrThrow(const char* label) const {
        if (auto* p = composite<T>()) return *p;
        wrongKind(label, isNull() ? ValueKind::Null : kind());
    }
    [[noreturn]] static void wrongKind(const char* wanted, ValueKind got);
    int32_t asIntOtherThanInt() const;  // `asInt` of a value that holds no int
};

// The members of an object: a vector of members (the operations of `std::vector` the tree uses) that
// keeps its first members in room given by the object that holds it, so that a decoded object and its
// members take one allocation.
class MemberList {
public:
    using value_type = Member;
    using iterator = Member*;
    using const_iterator = const Member*;
    using size_type = size_t;
    using reference = Member&;
    using const_reference = const Member&;

    MemberList() = default;
    MemberList(std::initializer_list<Member> members) { assign(members.begin(), members.end()); }
    MemberList(const MemberList& o) { assign(o.begin(), o.end()); }
    MemberList(MemberList&& o) noexcept { *this = std::move(o); }
    MemberList(const std::vector<Member>& o) { assign(o.begin(), o.end()); }
    MemberList& operator=(const MemberList& o) {
        if (this != &o) assign(o.begin(), o.end());
        return *this;
    }
    MemberList& operator=(MemberList&& o) noexcept;
    MemberList& operator=(std::vector<Member>&& o);
    MemberList& operator=(const std::vector<Member>& o) {
        assign(o.begin(), o.end());
        return *this;
    }
    MemberList& operator=(std::initializer_list<Member> members) {
        assign(members.begin(), members.end());
        return *this;
    }
    ~MemberList() {
        clear();
        freeHeap();
    }
    operator std::vector<Member>() const { return {begin(), end()}; }

    iterator begin() { return _data; }
    iterator end() { return _data + _size; }
    const_iterator begin() const { return _data; }
    const_iterator end() const { return _data + _size; }
    const_iterator cbegin() const { return _data; }
    const_iterator cend() const { return _data + _size; }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    size_t capacity() const { return _capacity; }
    Member* data() { return _data; }
    const Member* data() const { return _data; }
    Member& operator[](size_t i) { return _data[i]; }
    const Member& operator[](size_t i) const { return _data[i]; }
    Member& at(size_t i);
    const Member& at(size_t i) const { return const_cast<MemberList*>(this)->at(i); }
    Member& front() { return _data[0]; }
    const Member& front() const { return _data[0]; }
    Member& back() { return _data[_size - 1]; }
    const Member& back() const { return _data[_size - 1]; }

    void reserve(size_t n) {
        if (n > _capacity) grow(n);
    }
    template <class... Args>
    Member& emplace_back(Args&&... args) {
        if (_size == _capacity) {
            Member m(std::forward<Args>(args)...);  // first, as the arguments may be members of this list
            grow(_capacity ? _capacity * 2 : 4);
            return *new (_data + _size++) Member(std::move(m));
        }
        return *new (_data + _size++) Member(std::forward<Args>(args)...);
    }
    void push_back(const Member& m) { emplace_back(m); }
    void push_back(Member&& m) { emplace_back(std::move(m)); }
    void pop_back() { _data[--_size].~Member(); }
    iterator insert(const_iterator at, Member m);
    iterator erase(const_iterator at) { return erase(at, at + 1); }
    iterator erase(const_iterator first, const_iterator last);
    void clear() {
        // Destroying a member frees only what that member holds and never comes back to this list, so
        // the count is set once, at the end.
        for (Member *m = _data, *end = _data + _size; m != end; ++m) m->~Member();
        _size = 0;
    }
    template <class It>
    void assign(It first, It last) {
        clear();
        for (; first != last; ++first) emplace_back(*first);
    }

    friend bool operator==(const MemberList& a, const MemberList& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }

private:
    template <size_t N>
    friend struct ObjectDataWithRoom;
    // Room for `capacity` members that the owner of this empty list gives, used before any allocation.
    void giveRoom(Member* room, size_t capacity) {
        _data = _room = room;
        _capacity = _roomCapacity = capacity;
    }
    void grow(size_t n);
    void freeHeap() {
        if (_data != _room) freeBlock(_data, _capacity);
    }
    static void freeBlock(Member* block, size_t capacity) noexcept;  // a block `grow` made
    Member* _data = nullptr;
    size_t _size = 0;
    size_t _capacity = 0;
    Member* _room = nullptr;
    size_t _roomCapacity = 0;
};

struct ObjectData {
    ObjectData() = default;
    explicit ObjectData(std::string_view name) : className(name) {}
    std::string className;  // empty for an anonymous object
    bool dynamic = true;
    bool externalizable = false;
    WeakMark weakMark;
    size_t sealedCount = 0;  // the first `sealedCount` members are the sealed ones, in traits order
    MemberList members;      // sealed members first, then dynamic ones
};

// An object with room for its first `N` members in the same allocation.
template <size_t N>
struct ObjectDataWithRoom : ObjectData {
    explicit ObjectDataWithRoom(std::string_view className) : ObjectData(className) {
        members.giveRoom(reinterpret_cast<Member*>(room), N);
    }
    ObjectDataWithRoom(const ObjectDataWithRoom&) = delete;
    ObjectDataWithRoom& operator=(const ObjectDataWithRoom&) = delete;
    ~ObjectDataWithRoom() { members.clear(); }
    alignas(Member) unsigned char room[N * sizeof(Member)];
};

// The accessors the codecs call once a value are defined here, so that they inline.
inline bool Value::soleHandle() const {
    if (_weak || !holdsData() || _data.use_count() != 1) return false;
    switch (_kind) {
        case ValueKind::Array:
            return !static_cast<const ArrayData*>(_data.get())->weakMark.isSet();
        case ValueKind::Object:
            return !static_cast<const ObjectData*>(_data.get())->weakMark.isSet();
        case ValueKind::Vector:
            return !static_cast<const VectorData*>(_data.get())->weakMark.isSet();
        case ValueKind::Dictionary:
            return !static_cast<const DictionaryData*>(_data.get())->weakMark.isSet();
        default:
            return false;
    }
}

inline const void* Value::identity() const {
    return isComposite() ? data() : nullptr;
}

inline bool Value::isNull() const {
    if (kind() == ValueKind::Null) return true;
    if (!isComposite()) return false;
    return identity() == nullptr;
}

inline bool Value::asBool() const {
    if (_kind == ValueKind::Bool) return _b;
    wrongKind("bool", kind());
}

inline int32_t Value::asInt() const {
    if (_kind == ValueKind::Int) return _i;
    return asIntOtherThanInt();
}

inline double Value::asNumber() const {
    if (_kind == ValueKind::Int) return _i;
    if (_kind == ValueKind::Double) return _d;
    wrongKind("number", kind());
}

inline const std::string& Value::asString() const {
    if (_kind == ValueKind::String) return _s;
    wrongKind("string", kind());
}

inline Date Value::asDate() const {
    if (_kind == ValueKind::Date) return _date;
    wrongKind("date", kind());
}

inline const Xml& Value::asXml() const {
    if (_kind == ValueKind::Xml) return *static_cast<const Xml*>(_data.get());
    wrongKind("xml", kind());
}

inline ArrayData& Value::asArray() const {
    return compositeOrThrow<ArrayData>("array");
}
inline ObjectData& Value::asObject() const {
    return compositeOrThrow<ObjectData>("object");
}
inline Bytes& Value::asByteArray() const {
    return compositeOrThrow<Bytes>("bytearray");
}
inline VectorData& Value::asVector() const {
    return compositeOrThrow<VectorData>("vector");
}
inline DictionaryData& Value::asDictionary() const {
    return compositeOrThrow<DictionaryData>("dictionary");
}

std::ostream& operator<<(std::ostream& os, const Value& v);  // for test failure messages

}  // namespace rt
