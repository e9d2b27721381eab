/*
 * Builds, reads, compares and prints the dynamically typed values that AMF messages carry.
 * Numbers, strings and dates sit in the value itself; composites are shared blocks that factories
 * such as array and objectWithRoom make through CompositeAllocator, which takes its memory from a
 * per-thread BlockCache. Member names point into the process-wide NamePool or own a copy. Changes
 * go to the shared composite, so other handles on it see them. Because graphs may share nodes and
 * contain cycles, printing first counts how often each composite is reached, and comparing
 * remembers the pairs already met.
 */
#include "runtime/amf/Value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace rt {

namespace {

const Value& undefinedValue() {
    static const Value u;
    return u;
}

// Whole numbers below 1e21 are written out in digits, so 1e20 gives 100000000000000000000; at most
// 21 digits, a sign and the terminator fit the 32 bytes. Other numbers take the shortest form that
// reads back as the same double.
std::string numberText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    if (d == std::floor(d) && std::fabs(d) < 1e21) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    char buf[40];
    // 0.1 stops at one digit, while 1.0 / 3 goes on to 16. With 17 digits a finite double reads
    // back unchanged, so the last try needs no further fallback.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}

// Cuts off the fraction and wraps modulo 2^32: -1 gives 4294967295 and 4294967301.5 gives 5. NaN
// and the infinities give 0. A negative remainder is moved up first, since casting it to an
// unsigned type would be undefined.
uint32_t toUint32(double d) {
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<uint32_t>(m);
}

// The shared text of member names: a bounded store that lives as long as the process, so that a name
// pointing into it needs no count of its users.
class NamePool {
public:
    static NamePool& instance() {
        static NamePool* pool = new NamePool;  // never destroyed: names outlive every static value
        return *pool;
    }

    // The shared copy of `text`, or nullptr once the store is full. Each thread remembers the names it
    // asked for last, so that the names a program makes over and over cost no lock.
    const char* find(std::string_view text) {
        if (text.size() > MAX_NAME) return nullptr;
        thread_local std::array<std::string_view, RECENT> recent{};
        // The slots view pool text, which is never freed, so they cannot dangle. Two names that
        // fall on the same slot only push each other out and cost a lock again.
        std::string_view& slot = recent[std::hash<std::string_view>{}(text) % RECENT];
        if (slot == text) return slot.data();
        const char* shared = findShared(text);
        if (shared) slot = std::string_view(shared, text.size());
        return shared;
    }

private:
    const char* findShared(std::string_view text) {
        std::lock_guard lock(_mutex);
        if (auto it = _names.find(text); it != _names.end()) return it->data();
        if (_bytes + text.size() > MAX_BYTES) return nullptr;
        // Each text with its length in front, 4-aligned (see MemberName).
        size_t need = sizeof(uint32_t) + text.size();
        // Each entry must start at a multiple of 4, so that the low bit of a text pointer is 0; a
        // set bit marks a name that owns its text. After a 5-byte text the 4 + 5 = 9 bytes used
        // become 12.
        _used = (_used + 3) & ~size_t(3);
        // An entry never spans two blocks. With names of at most 256 bytes it needs no more than
        // 260, so a fresh block has room for it, and the end of the old block stays unused.
        if (_blocks.empty() || _used + need > BLOCK) {
            _blocks.push_back(std::make_unique<char[]>(BLOCK));
            _used = 0;
        }
        char* entry = _blocks.back().get() + _used;
        uint32_t n = uint32_t(text.size());
        std::memcpy(entry, &n, sizeof n);
        char* copy = entry + sizeof n;
        std::copy(text.begin(), text.end(), copy);
        _used += need;
        _bytes += need;
        _names.insert(std::string_view(copy, text.size()));
        return copy;
    }

    static constexpr size_t RECENT = 256;
    static constexpr size_t MAX_NAME = 256;
    static constexpr size_t BLOCK = 64 * 1024;
    static constexpr size_t MAX_BYTES = 4 * 1024 * 1024;
    // Guards the four fields below, which only findShared touches; the per-thread slots in find
    // need no lock.
    std::mutex _mutex;
    std::unordered_set<std::string_view> _names;
    std::vector<std::unique_ptr<char[]>> _blocks;
    size_t _used = 0;
    size_t _bytes = 0;
};

#if defined(__SANITIZE_ADDRESS__)
#define QLM_AMF_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QLM_AMF_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef QLM_AMF_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define QLM_AMF_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QLM_AMF_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QLM_AMF_POISON(p, n) ((void)(p), (void)(n))
#define QLM_AMF_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Blocks for composites (each with its shared count). Decoding makes and frees many composites of a
// few sizes, so each thread keeps the blocks it freed, by size, up to a bounded total, and hands them
// out again before asking the heap. A block may be freed on another thread than the one that made it;
// it then joins that thread's blocks. Under AddressSanitizer a kept block is poisoned but for its
// link, and so is the room past the size asked for, so that a use after free or past the end is still
// caught.
class BlockCache {
public:
    static constexpr size_t GRAIN = 64;
    static constexpr size_t CLASSES = 32;                 // blocks up to 2 KiB
    static constexpr size_t MAX_BYTES = size_t(1) << 20;  // kept by one thread
    // Blocks of the cached sizes start at a cache line, so that a block of n grains spans n lines.
    static constexpr std::align_val_t ALIGN{GRAIN};

    // Takes a block from this thread's list of the right class, or from the heap when that list is
    // empty. The same `bytes` must be passed to deallocate, which works out from that number alone
    // which class the block belongs to and how it was allocated.
    static void* allocate(size_t bytes) {
        size_t c = classOf(bytes);
        if (c >= CLASSES) return ::operator new(bytes);
        // Sizes are rounded up to whole grains: 100 bytes fall in class (100 - 1) / 64 = 1 and get
        // (1 + 1) * 64 = 128 bytes.
        size_t size = (c + 1) * GRAIN;
        Lists& l = lists;
        void* p;
        if (Block* b = l.heads[c]) {
            l.heads[c] = b->next;
            l.bytes -= size;
            p = b;
        } else {
            p = ::operator new(size, ALIGN);
        }
        // The tail is poisoned anew each time, because the next user of a block may ask for a
        // different size within the same class.
        QLM_AMF_UNPOISON(p, bytes);
        QLM_AMF_POISON(static_cast<char*>(p) + bytes, size - bytes);
        return p;
    }

    static void deallocate(void* p, size_t bytes) noexcept {
        size_t c = classOf(bytes);
        if (c < CLASSES) {
            Lists& l = lists;
            size_t size = (c + 1) * GRAIN;
            if (!l.closed && l.bytes + size <= MAX_BYTES) {
                if (!l.registered) registerRelease();
                // If fewer than sizeof(Block) bytes were asked for, part of the room for the link
                // is still poisoned.
                QLM_AMF_UNPOISON(p, sizeof(Block));
                auto* b = static_cast<Block*>(p);
                b->next = l.heads[c];
                l.heads[c] = b;
                l.bytes += size;
                QLM_AMF_POISON(static_cast<char*>(p) + sizeof(Block), size - sizeof(Block));
                return;
            }
            QLM_AMF_UNPOISON(p, size);
            ::operator delete(p, ALIGN);
            return;
        }
        ::operator delete(p);
    }

private:
    // The link is written into the freed block itself, so the lists take no memory of their own
    // per block.
    struct Block {
        Block* next;
    };
    // Trivially destructible, so that it can be used until the thread's very end.
    struct Lists {
        Block* heads[CLASSES];
        size_t bytes;
        bool registered;  // `release` runs at the thread's exit
        bool closed;      // released: blocks go to the heap from now on
    };
    static size_t classOf(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / GRAIN; }
    static void release() noexcept {
        Lists& l = lists;
        // Composites may still be freed by thread-local objects destroyed after this. They must
        // then bypass the lists, which nothing would empty again.
        l.closed = true;
        for (size_t c = 0; c < CLASSES; ++c)
            while (Block* b = l.heads[c]) {
                l.heads[c] = b->next;
                QLM_AMF_UNPOISON(b, (c + 1) * GRAIN);
                ::operator delete(b, ALIGN);
            }
        l.bytes = 0;
    }
    static void registerRelease() {
        struct Release {
            ~Release() { release(); }
        };
        thread_local Release atExit;
        (void)atExit;
        lists.registered = true;
    }
    static constinit thread_local Lists lists;
};

// Starts as all zeros: empty lists, neither registered nor closed. Being constinit, it has no
// initialiser to run at a thread's first use.
constinit thread_local BlockCache::Lists BlockCache::lists{};

// The allocator of composites: blocks from the cache above.
template <class T>
struct CompositeAllocator {
    using value_type = T;
    CompositeAllocator() = default;
    // allocate_shared rebinds the allocator to its own block type, which holds the count and the
    // object together; that needs this conversion from an allocator of another type.
    template <class U>
    CompositeAllocator(const CompositeAllocator<U>&) {}
    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(BlockCache::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { BlockCache::deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const CompositeAllocator<U>&) const {
        return true;
    }
};

template <class T, class... Args>
std::shared_ptr<T> makeComposite(Args&&... args) {
    return std::allocate_shared<T>(CompositeAllocator<T>(), std::forward<Args>(args)...);
}

// A copy of `text` of its own, with its length in front; the name's bits (the owned bit set).
uintptr_t ownCopy(std::string_view text) {
    // A char array from new is aligned for any object that fits in it, so the text at offset 4 has
    // an even address and its lowest bit is free for the mark.
    char* block = new char[sizeof(uint32_t) + text.size()];
    uint32_t n = uint32_t(text.size());
    std::memcpy(block, &n, sizeof n);
    std::copy(text.begin(), text.end(), block + sizeof n);
    return reinterpret_cast<uintptr_t>(block + sizeof n) | 1;
}

}  // namespace

// Uses the pool's text when there is one and falls back on a copy of its own for a long name or a
// full pool. An empty name takes no memory. A length that does not fit the 4-byte prefix is
// refused before anything is allocated.
MemberName::MemberName(std::string_view text) {
    if (text.empty()) return;
    if (text.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("[Value] member name too long");
    if (const char* shared = NamePool::instance().find(text)) {
        _bits = reinterpret_cast<uintptr_t>(shared);
        return;
    }
    _bits = ownCopy(text);
}

// The text is read through the old bits before they are replaced. The block they point to is not
// freed here, so it must belong to something else.
void MemberName::copyOwned() {
    _bits = ownCopy(view());
}

// The block starts at the length prefix, 4 bytes before the text. Only a name with the owned bit
// may come here, since pool texts are parts of larger blocks.
void MemberName::freeOwned() noexcept {
    delete[](data() - sizeof(uint32_t));
}

std::ostream& operator<<(std::ostream& os, const MemberName& n) {
    return os << n.view();
}

std::string_view valueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Undefined:
            return "undefined";
        case ValueKind::Null:
            return "null";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Double:
            return "double";
        case ValueKind::String:
            return "string";
        case ValueKind::Date:
            return "date";
        case ValueKind::Xml:
            return "xml";
        case ValueKind::Array:
            return "array";
        case ValueKind::Object:
            return "object";
        case ValueKind::ByteArray:
            return "bytearray";
        case ValueKind::Vector:
            return "vector";
        case ValueKind::Dictionary:
            return "dictionary";
    }
    return "?";
}

void Value::wrongKind(const char* wanted, ValueKind got) {
    throw std::logic_error(std::string("[Value] expected ") + wanted + ", got " +
                           std::string(valueKindName(got)));
}

// The storage is shared between the kinds and holds no shared_ptr yet, so one is constructed in
// place; an assignment would first try to release whatever the raw bytes seemed to point to.
Value::Value(Xml x) : _kind(ValueKind::Xml) {
    new (&_data) std::shared_ptr<void>(std::allocate_shared<Xml>(CompositeAllocator<Xml>(), std::move(x)));
}

Value::Value(uint32_t u) {
    _raw = 0;
    if (u <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        _kind = ValueKind::Int;
        _i = static_cast<int32_t>(u);
    } else {
        _kind = ValueKind::Double;
        _d = static_cast<double>(u);
    }
}

// Numbers outside the signed 32-bit range become a Double. That is exact up to 2^53 either way;
// beyond it neighbours can fall together, as 9007199254740993 is stored as 9007199254740992.
Value::Value(int64_t i) {
    _raw = 0;
    if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
        _kind = ValueKind::Int;
        _i = static_cast<int32_t>(i);
    } else {
        _kind = ValueKind::Double;
        _d = static_cast<double>(i);
    }
}

Value Value::array(std::vector<Value> dense) {
    auto d = makeComposite<ArrayData>();
    d->dense = std::move(dense);
    return holding(std::move(d));
}

Value Value::object(std::string className) {
    auto d = makeComposite<ObjectData>();
    d->className = std::move(className);
    return holding(std::move(d));
}

// The room comes in the counts of members that fill a block of whole cache lines (with the shared
// count and the object in front), so that a decoded graph takes as few lines as it can.
Value Value::objectWithRoom(std::string_view className, size_t members) {
    // The converted pointer keeps the control block of the ObjectDataWithRoom it came from, so
    // dropping the last plain ObjectData handle still destroys the whole object.
    auto make = [&](auto d) { return holding(std::shared_ptr<ObjectData>(std::move(d))); };
    if (members == 0) return object(std::string(className));
    // A count between two sizes takes the next larger one: 6 members get room for 7, and 14 get
    // room for 16.
    if (members <= 1) return make(makeComposite<ObjectDataWithRoom<1>>(className));
    if (members <= 3) return make(makeComposite<ObjectDataWithRoom<3>>(className));
    if (members <= 4) return make(makeComposite<ObjectDataWithRoom<4>>(className));
    if (members <= 5) return make(makeComposite<ObjectDataWithRoom<5>>(className));
    if (members <= 7) return make(makeComposite<ObjectDataWithRoom<7>>(className));
    if (members <= 8) return make(makeComposite<ObjectDataWithRoom<8>>(className));
    if (members <= 9) return make(makeComposite<ObjectDataWithRoom<9>>(className));
    if (members <= 11) return make(makeComposite<ObjectDataWithRoom<11>>(className));
    if (members <= 12) return make(makeComposite<ObjectDataWithRoom<12>>(className));
    if (members <= 13) return make(makeComposite<ObjectDataWithRoom<13>>(className));
    if (members <= 16) return make(makeComposite<ObjectDataWithRoom<16>>(className));
    Value v = object(std::string(className));
    v.asObject().members.reserve(members);
    return v;
}

Member& MemberList::at(size_t i) {
    if (i >= _size) throw std::out_of_range("[Value] member " + std::to_string(i) + " out of range");
    return _data[i];
}

// A list on a heap block hands that block over, and the source goes back to its built-in room.
// Members in built-in room are stored inside the source's own object, so they have to be moved one
// by one. Either way the source ends up empty.
MemberList& MemberList::operator=(MemberList&& o) noexcept {
    if (this == &o) return *this;
    clear();
    if (o._data != o._room) {  // on the heap: taken as it is
        freeHeap();
        _data = o._data;
        _size = o._size;
        _capacity = o._capacity;
        o._data = o._room;
        o._size = 0;
        o._capacity = o._roomCapacity;
        return *this;
    }
    for (auto& m : o) emplace_back(std::move(m));
    o.clear();
    return *this;
}

MemberList& MemberList::operator=(std::vector<Member>&& o) {
    clear();
    reserve(o.size());
    for (auto& m : o) emplace_back(std::move(m));
    o.clear();
    return *this;
}

// Members past the room of their object come from the blocks of composites too.
void MemberList::grow(size_t n) {
    auto* bigger = static_cast<Member*>(BlockCache::allocate(n * sizeof(Member)));
    for (size_t i = 0; i < _size; ++i) {
        new (bigger + i) Member(std::move(_data[i]));
        _data[i].~Member();
    }
    freeHeap();
    _data = bigger;
    _capacity = n;
}

// `capacity` must be the count the block was allocated with, since BlockCache finds the size class
// from it.
void MemberList::freeBlock(Member* block, size_t capacity) noexcept {
    BlockCache::deallocate(block, capacity * sizeof(Member));
}

MemberList::iterator MemberList::insert(const_iterator at, Member m) {
    // Taken before emplace_back, which may move the members to a bigger block and leave `at`
    // dangling.
    size_t index = size_t(at - begin());
    emplace_back(std::move(m));
    // The new member is added at the end and then turned into place: inserting m at index 1 of a,
    // b, c gives a, b, c, m and then a, m, b, c.
    std::rotate(begin() + index, end() - 1, end());
    return begin() + index;
}

// Moves the tail down over the gap and pops the leftovers from the end. Erasing 1 to 3 from a, b,
// c, d moves d to index 1, pops two members and returns the position of d.
MemberList::iterator MemberList::erase(const_iterator first, const_iterator last) {
    auto* to = begin() + (first - begin());
    auto* from = begin() + (last - begin());
    if (to == from) return to;
    auto* out = std::move(from, end(), to);
    while (end() != out) pop_back();
    return to;
}

Value Value::object(std::initializer_list<Member> members) {
    Value v = object(std::string());
    v.asObject().members.assign(members.begin(), members.end());
    return v;
}

Value Value::byteArray(Bytes bytes) {
    return holding(std::allocate_shared<Bytes>(CompositeAllocator<Bytes>(), std::move(bytes)));
}

Value Value::vector(VectorType type, std::vector<Value> items, std::string typeName, bool fixed) {
    auto d = makeComposite<VectorData>();
    d->type = type;
    d->items = std::move(items);
    d->typeName = std::move(typeName);
    d->fixed = fixed;
    return holding(std::move(d));
}

Value Value::dictionary(bool weakKeys) {
    auto d = makeComposite<DictionaryData>();
    d->weakKeys = weakKeys;
    return holding(std::move(d));
}

bool Value::isA(std::string_view className) const {
    auto* o = composite<ObjectData>();
    return o && o->className == className;
}

// Accepts a double that holds a whole number in range, so 3.0 reads as 3, while 3.5 and
// 2147483648.0 throw. NaN throws too, because it is unequal to itself.
int32_t Value::asIntOtherThanInt() const {
    if (_kind == ValueKind::Double) {
        if (std::trunc(_d) == _d && _d >= std::numeric_limits<int32_t>::min() &&
            _d <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(_d);
    }
    wrongKind("int", kind());
}

// Zero, NaN and empty text are false, while the text "false" is true because it is not empty. The
// kinds without a case of their own are true unless the value reads as null, as a weak handle does
// once its target is gone.
bool Value::toBool() const {
    switch (kind()) {
        case ValueKind::Undefined:
        case ValueKind::Null:
            return false;
        case ValueKind::Bool:
            return _b;
        case ValueKind::Int:
            return _i != 0;
        case ValueKind::Double: {
            double d = _d;
            return d != 0 && !std::isnan(d);
        }
        case ValueKind::String:
            return !_s.empty();
        default:
            return !isNull();
    }
}

// Null, false and blank text give 0; undefined and composites give NaN. Text has to be a number
// from end to end, apart from blanks around it: " 12 " gives 12, but "12abc" gives NaN.
double Value::toNumber() const {
    switch (kind()) {
        case ValueKind::Null:
            return 0;
        case ValueKind::Bool:
            return _b ? 1 : 0;
        case ValueKind::Int:
            return _i;
        case ValueKind::Double:
            return _d;
        case ValueKind::Date:
            return _date.ms;
        case ValueKind::String: {
            const auto& s = _s;
            size_t b = s.find_first_not_of(" \t\r\n");
            if (b == std::string::npos) return 0;
            const char* start = s.c_str() + b;
            char* end = nullptr;
            double d = std::strtod(start, &end);
            if (end == start) return std::numeric_limits<double>::quiet_NaN();
            while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
            return *end ? std::numeric_limits<double>::quiet_NaN() : d;
        }
        default:
            return std::numeric_limits<double>::quiet_NaN();
    }
}

// Other kinds go through toNumber and wrap: 4294967295.0 gives -1, and text that is no number
// gives 0, because toUint32 turns NaN into 0.
int32_t Value::toInt() const {
    if (_kind == ValueKind::Int) return _i;
    return static_cast<int32_t>(toUint32(toNumber()));
}

uint32_t Value::toUint() const {
    if (_kind == ValueKind::Int) return static_cast<uint32_t>(_i);
    return toUint32(toNumber());
}

std::string Value::toString() const {
    switch (kind()) {
        case ValueKind::Undefined:
            return "undefined";
        case ValueKind::Null:
            return "null";
        case ValueKind::Bool:
            return _b ? "true" : "false";
        case ValueKind::Int:
            return std::to_string(_i);
        case ValueKind::Double:
            return numberText(_d);
        case ValueKind::String:
            return _s;
        case ValueKind::Xml:
            return asXml().text;
        // Dates and composites end up here. DebugPrinter must therefore write those kinds itself,
        // as handing one back to toString would never end.
        default:
            return toDebugString();
    }
}

namespace {

// Debug text of a graph: a composite reached more than once is printed in full the first time,
// marked "&n", and as "*n" after that, so that the text grows with the graph and not with the
// number of paths through it (nor loops round a cycle). The text stops at MAX_DEBUG_LENGTH.
class DebugPrinter {
public:
    // Counting has to come before printing: when print meets a composite for the first time, it
    // must already know whether to give it a label.
    explicit DebugPrinter(const Value& root) { count(root, 0); }

    void print(const Value& v, int depth);
    // The limit is checked as each value starts and not within one, so the text may run past it;
    // the excess is cut off here. To be called once, as the text is moved out.
    std::string take() {
        if (_out.size() > Value::MAX_DEBUG_LENGTH) {
            _out.resize(Value::MAX_DEBUG_LENGTH);
            _out += "...";
        }
        return std::move(_out);
    }

private:
    static constexpr int MAX_DEPTH = 32;
    static bool isShared(const Value& v) { return v.isComposite() && !v.isNull(); }
    bool full() const { return _out.size() > Value::MAX_DEBUG_LENGTH; }
    // Counts how often each composite is reached, going into each one once.
    void count(const Value& v, int depth);

    std::unordered_map<const void*, int> _reached;
    std::unordered_map<const void*, int> _labels;
    std::string _out;
};

void DebugPrinter::count(const Value& v, int depth) {
    // The increment comes last, so simple values and those past the depth limit are not counted. A
    // second visit is counted but not followed, which ends cycles.
    if (!isShared(v) || depth > MAX_DEPTH || ++_reached[v.identity()] > 1) return;
    switch (v.kind()) {
        case ValueKind::Array:
            for (auto& e : v.asArray().dense) count(e, depth + 1);
            for (auto& m : v.asArray().assoc) count(m.second, depth + 1);
            break;
        case ValueKind::Object:
            for (auto& m : v.asObject().members) count(m.second, depth + 1);
            break;
        case ValueKind::Vector:
            for (auto& e : v.asVector().items) count(e, depth + 1);
            break;
        case ValueKind::Dictionary:
            for (auto& [k, e] : v.asDictionary().entries) {
                count(k, depth + 1);
                count(e, depth + 1);
            }
            break;
        default:
            break;
    }
}

void DebugPrinter::print(const Value& v, int depth) {
    std::string& out = _out;
    if (full()) return;
    if (isShared(v)) {
        if (auto label = _labels.find(v.identity()); label != _labels.end()) {
            out += "*" + std::to_string(label->second);
            return;
        }
        if (depth > MAX_DEPTH) {
            out += "<too deep>";
            return;
        }
        // The label is stored before the contents are printed, so that a cycle finds it: an array
        // that holds only itself prints as &1[*1].
        if (_reached[v.identity()] > 1) {
            int label = static_cast<int>(_labels.size()) + 1;
            _labels.emplace(v.identity(), label);
            out += "&" + std::to_string(label);
        }
    }
    switch (v.kind()) {
        case ValueKind::String: {
            out += '"';
            out += v.asString();
            out += '"';
            return;
        }
        case ValueKind::Double:
            out += v.toString();
            return;
        case ValueKind::Date:
            out += "Date(" + numberText(v.asDate().ms) + ")";
            return;
        case ValueKind::Xml:
            out += (v.asXml().document ? "XMLDocument(" : "XML(") + v.asXml().text + ")";
            return;
        default:
            break;
    }
    // A weak handle whose target is gone keeps its composite kind but reads as null.
    if (v.isNull()) {
        out += "null";
        return;
    }
    if (!v.isComposite()) {
        out += v.toString();
        return;
    }
    switch (v.kind()) {
        case ValueKind::Array: {
            auto& a = v.asArray();
            out += '[';
            bool first = true;
            for (auto& e : a.dense) {
                if (!first) out += ", ";
                first = false;
                print(e, depth + 1);
            }
            for (auto& [k, e] : a.assoc) {
                if (!first) out += ", ";
                first = false;
                out += k + ": ";
                print(e, depth + 1);
            }
            out += ']';
            break;
        }
        case ValueKind::Object: {
            auto& o = v.asObject();
            if (!o.className.empty()) out += o.className;
            out += '{';
            bool first = true;
            for (auto& [k, e] : o.members) {
                if (!first) out += ", ";
                first = false;
                out += k + ": ";
                print(e, depth + 1);
            }
            out += '}';
            break;
        }
        case ValueKind::ByteArray:
            out += "ByteArray(" + std::to_string(v.asByteArray().size()) + ")";
            break;
        case ValueKind::Vector: {
            out += "Vector<";
            auto& vec = v.asVector();
            out += vec.type == VectorType::Int      ? "int"
                   : vec.type == VectorType::Uint   ? "uint"
                   : vec.type == VectorType::Double ? "Number"
                                                    : vec.typeName;
            out += ">[";
            for (size_t i = 0; i < vec.items.size(); ++i) {
                if (i) out += ", ";
                print(vec.items[i], depth + 1);
            }
            out += ']';
            break;
        }
        case ValueKind::Dictionary: {
            out += "Dictionary{";
            bool first = true;
            for (auto& [k, e] : v.asDictionary().entries) {
                if (!first) out += ", ";
                first = false;
                print(k, depth + 1);
                out += ": ";
                print(e, depth + 1);
            }
            out += '}';
            break;
        }
        default:
            break;
    }
}

}  // namespace

std::string Value::toDebugString() const {
    DebugPrinter printer(*this);
    printer.print(*this, 0);
    return printer.take();
}

// Searches the members in order and returns the first match; in an array only the named members
// are searched, not the dense items. The reference points into the composite, or to a constant
// undefined on a miss, so it must not be kept across a change to the members.
const Value& Value::get(std::string_view name) const {
    if (auto* o = composite<ObjectData>()) {
        for (auto& m : o->members)
            if (m.first == name) return m.second;
    } else if (auto* a = composite<ArrayData>()) {
        for (auto& m : a->assoc)
            if (m.first == name) return m.second;
    }
    return undefinedValue();
}

// Tells a member that holds undefined from one that is missing, which get cannot.
bool Value::has(std::string_view name) const {
    if (auto* o = composite<ObjectData>()) {
        for (auto& m : o->members)
            if (m.first == name) return true;
    } else if (auto* a = composite<ArrayData>()) {
        for (auto& m : a->assoc)
            if (m.first == name) return true;
    }
    return false;
}

// Const because the handle itself stays as it is; the change is made in the composite it refers
// to. A new name goes to the end and leaves sealedCount alone, so it does not count as sealed. A
// later addition may move the members and invalidate the reference returned.
Value& Value::set(std::string_view name, Value v) const {
    auto setIn = [&](auto& members) -> Value& {
        for (auto& m : members)
            if (m.first == name) {
                m.second = std::move(v);
                return m.second;
            }
        return members.emplace_back(MemberName(name), std::move(v)).second;
    };
    if (auto* o = composite<ObjectData>()) return setIn(o->members);
    if (auto* a = composite<ArrayData>()) return setIn(a->assoc);
    throw std::logic_error("[Value] set(\"" + std::string(name) + "\") on a " +
                           std::string(valueKindName(kind())));
}

bool Value::remove(std::string_view name) const {
    if (auto* o = composite<ObjectData>()) {
        for (size_t i = 0; i < o->members.size(); ++i)
            if (o->members[i].first == name) {
                o->members.erase(o->members.begin() + static_cast<std::ptrdiff_t>(i));
                // The sealed members are the first sealedCount ones. With 2 of 5 sealed, removing
                // index 1 leaves 1 sealed, while removing index 3 leaves 2.
                if (i < o->sealedCount) --o->sealedCount;
                return true;
            }
    } else if (auto* a = composite<ArrayData>()) {
        for (size_t i = 0; i < a->assoc.size(); ++i)
            if (a->assoc[i].first == name) {
                a->assoc.erase(a->assoc.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
    }
    return false;
}

namespace {

// The most collections a list may be wrapped in. A collection wraps its source, which may be another
// collection; bytes from outside can make a source refer back to its own collection, or nest
// collections without end: past this many wrappers the value is no list.
constexpr size_t MAX_LIST_WRAPPERS = 4;

// The array or vector a list holds its items in (the value itself, or the source of its
// collections), or nullptr when it is no list. The wrappers are followed in a loop, never by
// recursion.
const Value* listBody(const Value& list) {
    const Value* v = &list;
    for (size_t wrappers = 0;; ++wrappers) {
        if (v->isArray() || v->isVector()) return v;
        // The array check comes first, so a list inside 4 collections is still found, while a
        // fifth collection gives nullptr.
        if (!v->isObject() || v->asObject().className != "flex.messaging.io.ArrayCollection" ||
            wrappers == MAX_LIST_WRAPPERS)
            return nullptr;
        v = &v->get("source");
    }
}

}  // namespace

const Value& Value::at(size_t index) const {
    const Value* body = listBody(*this);
    if (!body) return undefinedValue();
    if (body->isArray()) {
        auto& dense = body->asArray().dense;
        if (index < dense.size()) return dense[index];
    } else {
        auto& items = body->asVector().items;
        if (index < items.size()) return items[index];
    }
    return undefinedValue();
}

// Counts what the value itself holds: an array's dense items without its named members, and for a
// collection the members of its object, not the items of its source, which at and listItems reach.
size_t Value::size() const {
    if (auto* a = composite<ArrayData>()) return a->dense.size();
    if (auto* v = composite<VectorData>()) return v->items.size();
    if (auto* o = composite<ObjectData>()) return o->members.size();
    if (auto* b = composite<Bytes>()) return b->size();
    if (auto* d = composite<DictionaryData>()) return d->entries.size();
    return 0;
}

// Takes arrays and vectors only; a collection is an object and throws. The reference returned is
// good until the next push, which may move the items.
Value& Value::push(Value v) const {
    if (auto* a = composite<ArrayData>()) {
        a->dense.push_back(std::move(v));
        return a->dense.back();
    }
    if (auto* vec = composite<VectorData>()) {
        vec->items.push_back(std::move(v));
        return vec->items.back();
    }
    throw std::logic_error("[Value] push on a " + std::string(valueKindName(kind())));
}

bool Value::isList() const {
    return listBody(*this) != nullptr;
}

std::vector<Value> Value::listItems() const {
    const Value* body = listBody(*this);
    if (!body) return {};
    return body->isArray() ? body->asArray().dense : body->asVector().items;
}

bool Value::sameRef(const Value& other) const {
    // Composites are the same only when they are one object in memory. A null identity matches
    // nothing, not even another null one. Simple values are compared by content.
    if (isComposite() || other.isComposite())
        return kind() == other.kind() && identity() != nullptr && identity() == other.identity();
    return *this == other;
}

// Gives a handle that does not keep the composite alive. The mark is set on the composite itself
// and so can be seen through its other handles too. Simple values and handles that are already
// weak come back as they are.
Value Value::weak() const {
    if (!isComposite() || _weak) return *this;
    if (auto* a = composite<ArrayData>()) a->weakMark.set();
    if (auto* o = composite<ObjectData>()) o->weakMark.set();
    if (auto* vec = composite<VectorData>()) vec->weakMark.set();
    if (auto* d = composite<DictionaryData>()) d->weakMark.set();
    Value v;
    v._kind = _kind;
    v._weak = true;
    new (&v._weakData) std::weak_ptr<void>(_data);
    return v;
}

namespace {

using Seen = std::set<std::pair<const void*, const void*>>;

bool deepEqual(const Value& a, const Value& b, Seen& seen);

// Order counts: a = 1, b = 2 differs from b = 2, a = 1.
template <class Members>
bool membersEqual(const Members& x, const Members& y, Seen& seen) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].first != y[i].first || !deepEqual(x[i].second, y[i].second, seen)) return false;
    return true;
}

bool valuesEqual(const std::vector<Value>& x, const std::vector<Value>& y, Seen& seen) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (!deepEqual(x[i], y[i], seen)) return false;
    return true;
}

bool deepEqual(const Value& a, const Value& b, Seen& seen) {
    // Numbers are compared before the kinds are, so the Int 1 equals the Double 1.0. NaN equals
    // NaN here, so that a value holding one can equal its copy.
    if (a.isNumber() && b.isNumber()) {
        double x = a.asNumber(), y = b.asNumber();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    // Nulls are settled before the kinds, since a weak handle without a target keeps its composite
    // kind and still has to equal a plain null.
    if (a.isNull() && b.isNull()) return true;
    if (a.kind() != b.kind() || a.isNull() != b.isNull()) return false;
    switch (a.kind()) {
        case ValueKind::Undefined:
            return true;
        case ValueKind::Bool:
            return a.asBool() == b.asBool();
        case ValueKind::String:
            return a.asString() == b.asString();
        case ValueKind::Date: {
            double x = a.asDate().ms, y = b.asDate().ms;
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case ValueKind::Xml:
            return a.asXml() == b.asXml();
        default:
            break;
    }
    if (a.identity() == b.identity()) return true;
    // A false result ends the whole comparison, so a pair met again is either still being compared
    // or was found equal. Taking it as equal ends cycles and keeps shared parts from being
    // compared once for each path to them.
    if (!seen.insert({a.identity(), b.identity()}).second) return true;  // already being compared
    switch (a.kind()) {
        case ValueKind::Array: {
            auto &x = a.asArray(), &y = b.asArray();
            return valuesEqual(x.dense, y.dense, seen) && membersEqual(x.assoc, y.assoc, seen);
        }
        case ValueKind::Object: {
            auto &x = a.asObject(), &y = b.asObject();
            return x.className == y.className && x.dynamic == y.dynamic &&
                   x.externalizable == y.externalizable && x.sealedCount == y.sealedCount &&
                   membersEqual(x.members, y.members, seen);
        }
        case ValueKind::ByteArray:
            return a.asByteArray() == b.asByteArray();
        case ValueKind::Vector: {
            auto &x = a.asVector(), &y = b.asVector();
            return x.type == y.type && x.fixed == y.fixed && x.typeName == y.typeName &&
                   valuesEqual(x.items, y.items, seen);
        }
        case ValueKind::Dictionary: {
            auto &x = a.asDictionary(), &y = b.asDictionary();
            // Entries are compared in their stored order and are not looked up by key.
            if (x.weakKeys != y.weakKeys || x.entries.size() != y.entries.size()) return false;
            for (size_t i = 0; i < x.entries.size(); ++i)
                if (!deepEqual(x.entries[i].first, y.entries[i].first, seen) ||
                    !deepEqual(x.entries[i].second, y.entries[i].second, seen))
                    return false;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

bool Value::operator==(const Value& other) const {
    Seen seen;
    return deepEqual(*this, other, seen);
}

std::ostream& operator<<(std::ostream& os, const Value& v) {
    return os << v.toDebugString();
}

}  // namespace rt
