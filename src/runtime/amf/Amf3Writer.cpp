/*
 * Turns a value graph into AMF3 bytes by recursion. `write` opens a `Session`, which makes `_at`
 * and `_end` valid, and hands the value to `writeAny`; that puts a marker, then either a back
 * reference or the contents, whose values return through `writeAny` or its inlined twin
 * `writeValue`. Strings, composites and traits are numbered separately, in the order they first go
 * out, and a reader rebuilds the same numbers by counting, so a step that adds to one of these
 * counts must match what the bytes make the reader add. The counts and tables carry over from one
 * `write` to the next until `reset`.
 */
#include "runtime/amf/Amf3Writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "runtime/amf/DecodeLimits.h"
#include "runtime/amf/MessageForms.h"

namespace rt {

namespace {

// Both tables start small, as most messages are, and double as they fill to half.
constexpr size_t INITIAL_SLOTS = 64;

// The names let through here and the branches of `writeExternal` belong together: a class accepted
// here without a branch of its own there would be written as a message form.
bool isKnownExternal(const std::string& c) {
    return c == "flex.messaging.io.ArrayCollection" || c == "flex.messaging.io.ObjectProxy" ||
           messageform::isMessageForm(c);
}

[[noreturn]] void emptyName(const char* where) {
    throw std::invalid_argument(std::string("[Amf3Writer] empty name of ") + where +
                                ": AMF3 ends the list at an empty name");
}

// The last `n` bytes of `s` (n < 8; all of `s` if shorter) in one word, read without a byte loop.
uint64_t tailWord(const char* s, size_t size, size_t n) {
    // Nothing is left over when the size is a multiple of 8. This also covers the empty text, for
    // which the last branch would read outside `s`.
    if (n == 0) return 0;
    uint64_t w = 0;
    if (size >= 8) {
        std::memcpy(&w, s + size - 8, 8);  // overlaps bytes already hashed, which is harmless
    } else if (size >= 4) {
        // Two words that may overlap cover 4 to 7 bytes: a text of 5 gives bytes 0-3 and 1-4.
        uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + size - 4, 4);
        w = uint64_t(a) << 32 | b;
    } else {
        // First, middle and last byte cover sizes 1 to 3. "a" and "aaa" give the same word here,
        // but `textHash` starts from the size, so their hashes still start apart.
        w = uint64_t(uint8_t(s[0])) << 16 | uint64_t(uint8_t(s[size / 2])) << 8 | uint8_t(s[size - 1]);
    }
    return w;
}

// Hashes eight bytes at a time, then the rest as one word: for 11 bytes the loop takes bytes 0-7
// and the tail word holds bytes 3-10. The result picks a slot in memory and never goes into the
// output, so the byte order of the machine does not matter.
uint32_t textHash(std::string_view s) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    h = (h ^ tailWord(s.data(), s.size(), s.size() - i)) * 0xC4CEB9FE1A85EC53ull;
    // The upper half is kept because a multiplication carries changes upwards: the high bits
    // depend on more of the input than the low ones.
    return uint32_t(h >> 32);
}

// Equality of short texts without a library call: member names and most values are short.
[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) {
    size_t n = a.size();
    if (n != b.size()) return false;
    // The first and the last eight bytes together cover the whole text: for 11 bytes, 0-7 and
    // 3-10.
    if (n >= 8 && n <= 16) {
        uint64_t a1, a2, b1, b2;
        std::memcpy(&a1, a.data(), 8);
        std::memcpy(&b1, b.data(), 8);
        std::memcpy(&a2, a.data() + n - 8, 8);
        std::memcpy(&b2, b.data() + n - 8, 8);
        return a1 == b1 && a2 == b2;
    }
    if (n >= 4 && n < 8) {
        uint32_t a1, a2, b1, b2;
        std::memcpy(&a1, a.data(), 4);
        std::memcpy(&b1, b.data(), 4);
        std::memcpy(&a2, a.data() + n - 4, 4);
        std::memcpy(&b2, b.data() + n - 4, 4);
        return a1 == b1 && a2 == b2;
    }
    if (n < 4) {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    return std::memcmp(a.data(), b.data(), n) == 0;
}

}  // namespace

// Inline in `writeString`: the same text as last time (a field of one value in every record of a list)
// needs no lookup.
[[gnu::always_inline]] inline uint32_t Amf3Writer::TextIndex::findOrAdd(std::string_view text) {
    // `NOT_FOUND` in `_last` means that there is no last key, as after `clear`. A hit leaves the
    // tables untouched, so `_lastKey` stays valid.
    if (_last != NOT_FOUND && sameText(_lastKey, text)) return _last;
    return findOrAddOther(text);
}

uint32_t Amf3Writer::TextIndex::findOrAddOther(std::string_view text) {
    // Counts the key that may be added, so at most half the slots are taken: with 64 slots, the
    // call that finds 32 keys doubles the table to 128. The free slots are what ends the probing
    // below.
    if ((_keys.size() + 1) * 2 > _slots.size()) grow();
    uint32_t hash = textHash(text);
    // The slot count is a power of two, as it starts at 64 and doubles, so the mask does the work
    // of a remainder.
    size_t mask = _slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& s = _slots[i];
        // The first slot not of this generation proves the text is new: keys are not removed one
        // by one, so a probe chain has no gaps.
        if (s.generation != _generation) {
            s = {hash, uint32_t(_keys.size()), _generation};
            _keys.push_back({_text.size(), text.size()});
            _text.append(text);
            _last = s.index;
            // Taken again after each addition, as the append may have moved `_text` and left the
            // old view dangling.
            _lastKey = key(_last);
            return NOT_FOUND;
        }
        // The stored hash is compared first, which spares most texts that merely share a slot the
        // look into `_text`.
        if (s.hash == hash && sameText(key(s.index), text)) {
            _last = s.index;
            _lastKey = key(_last);
            return _last;
        }
    }
}

// Moves the slots of the current generation to a table twice the size. The kept hash gives the new
// place without reading the text, and `index` is unchanged, so references already written still
// hold.
void Amf3Writer::TextIndex::grow() {
    std::vector<Slot> bigger(_slots.empty() ? INITIAL_SLOTS : _slots.size() * 2);
    size_t mask = bigger.size() - 1;
    for (auto& o : _slots) {
        // Slots left from before a `clear` would otherwise come back to life, with indexes into
        // keys that are gone.
        if (o.generation != _generation) continue;
        size_t i = o.hash & mask;
        while (bigger[i].generation == _generation) i = (i + 1) & mask;
        bigger[i] = o;
    }
    _slots.swap(bigger);
}

// `_last` and `_lastKey` go first in importance: left standing, they would answer for a text whose
// index no longer exists.
void Amf3Writer::TextIndex::clear() {
    _last = NOT_FOUND;
    _lastKey = {};
    _keys.clear();
    _text.clear();
    if (++_generation == 0) {  // every slot would look taken again: start over
        std::fill(_slots.begin(), _slots.end(), Slot{});
        _generation = 1;
    }
}

// Counts capacity, not size, because clearing keeps the storage.
size_t Amf3Writer::TextIndex::bytes() const {
    return _slots.capacity() * sizeof(Slot) + _keys.capacity() * sizeof(Key) + _text.capacity();
}

// `out` is held by reference and must outlive the writer. Bytes already in it stay, and a `write`
// appends after them.
Amf3Writer::Amf3Writer(Bytes& out) : _bytes(out) {}

// All the tables and counts start over together, as a peer's numbering would; clearing one alone
// would give references to entries the peer does not have. The bytes already written stay in the
// output.
void Amf3Writer::reset() {
    _strings.clear();
    _composites.clear();
    _unlisted.clear();
    _traits.clear();
    _traitsCount = 0;
    // Both point into `_traits`, which has just been emptied.
    _lastClass = nullptr;
    _lastTraits = nullptr;
    _compositeCount = 0;
}

// Seven bits to a byte, highest first, with the top bit saying that another byte follows: 300
// becomes 82 2C. `v` must be below 2^29; values below 0x80 are handled in `putU29`.
uint8_t* Amf3Writer::putLongU29(uint8_t* p, uint32_t v) {
    if (v < 0x4000) {
        p[0] = uint8_t(v >> 7 | 0x80);
        p[1] = uint8_t(v & 0x7F);
        return p + 2;
    }
    if (v < 0x200000) {
        p[0] = uint8_t(v >> 14 | 0x80);
        p[1] = uint8_t((v >> 7 & 0x7F) | 0x80);
        p[2] = uint8_t(v & 0x7F);
        return p + 3;
    }
    // The fourth byte has no such flag and carries eight bits, which makes 7 + 7 + 7 + 8 = 29. The
    // smallest value to come here, 0x200000, becomes 80 C0 80 00.
    p[0] = uint8_t(v >> 22 | 0x80);
    p[1] = uint8_t((v >> 15 & 0x7F) | 0x80);
    p[2] = uint8_t((v >> 8 & 0x7F) | 0x80);
    p[3] = uint8_t(v & 0xFF);
    return p + 4;
}

void Amf3Writer::makeRoom(size_t n) {
    // The position is kept as an offset, as the resize may move the bytes and leave `_at` and
    // `_end` pointing at the old storage.
    size_t used = size_t(_at - _bytes.data());
    // With 300 bytes used and 10 wanted the size becomes 600; the first byte of an empty output
    // makes it 256. `room` calls this only when `n` does not fit, so the size never shrinks here.
    _bytes.resize(std::max({used + n, used * 2, size_t(256)}));
    _at = _bytes.data() + used;
    _end = _bytes.data() + _bytes.size();
}

// The output of one `write`: opened at the end of the bytes, cut to what was written when it ends.
class Amf3Writer::Session {
public:
    explicit Session(Amf3Writer& w) : _w(w), _start(w._bytes.size()) {
        // As much room as the thread's last write took: most messages are alike.
        if (size_t hint = _w._tables->lastOutput) _w._bytes.resize(_start + std::min(hint, MAX_HINT));
        _w._at = _w._bytes.data() + _start;
        _w._end = _w._bytes.data() + _w._bytes.size();
    }
    // Runs on a throw as well, so the unused zeros never stay in the output. The size is only ever
    // cut here, and the pointers are dropped because the caller may change the bytes before the
    // next `write`.
    ~Session() {
        size_t end = size_t(_w._at - _w._bytes.data());
        _w._tables->lastOutput = end - _start;
        _w._bytes.resize(end);
        _w._at = _w._end = nullptr;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    // At most 1 MiB is filled with zeros ahead, however large the last message was.
    static constexpr size_t MAX_HINT = size_t(1) << 20;
    Amf3Writer& _w;
    size_t _start;
};

void Amf3Writer::writeInlineLength(size_t n) {
    // The length shares its 29 bits with the low bit, which is 1 for contents that follow and 0
    // for a reference: length 5 goes out as 0x0B, a reference to index 5 as 0x0A.
    if (n > 0x0FFFFFFF) throw std::length_error("[Amf3Writer] length " + std::to_string(n) + " too large");
    writeU29(uint32_t(n << 1 | 1));
}

void Amf3Writer::writeString(std::string_view s) {
    // The empty string is a length of zero, (0 << 1) | 1. It takes no index, so it must not reach
    // `_strings`, or later references would be off by one.
    if (s.empty()) {
        putByte(0x01);
        return;
    }
    if (uint32_t index = _strings.findOrAdd(s); index != NOT_FOUND) {
        writeU29(index << 1);
        return;
    }
    writeInlineLength(s.size());
    putBytes(s.data(), s.size());
}

uint32_t Amf3Writer::AddressIndex::findOrAdd(const void* address, uint32_t next) {
    if ((_count + 1) * 2 > _slots.size()) grow();
    size_t mask = _slots.size() - 1;
    // Addresses of allocated objects are aligned, so their low bits hardly differ. The
    // multiplication spreads the others, and the shift takes the mixed upper half.
    size_t i = size_t(uint64_t(uintptr_t(address)) * 0x9E3779B97F4A7C15ull >> 32) & mask;
    for (;; i = (i + 1) & mask) {
        Slot& s = _slots[i];
        if (s.generation != _generation) {
            s = {address, next, _generation};
            ++_count;
            return NOT_FOUND;
        }
        if (s.address == address) return s.index;
    }
}

// Enters the live addresses again, each with the index it had. The new table is twice as large, so
// these calls of `findOrAdd` do not reach `grow` again.
void Amf3Writer::AddressIndex::grow() {
    std::vector<Slot> old(_slots.empty() ? INITIAL_SLOTS : _slots.size() * 2);
    _slots.swap(old);
    _count = 0;
    for (auto& s : old)
        if (s.generation == _generation) findOrAdd(s.address, s.index);
}

void Amf3Writer::AddressIndex::clear() {
    _count = 0;
    if (++_generation == 0) {  // every slot would look taken again: start over
        std::fill(_slots.begin(), _slots.end(), Slot{});
        _generation = 1;
    }
}

size_t Amf3Writer::AddressIndex::bytes() const {
    return _slots.capacity() * sizeof(Slot);
}

void Amf3Writer::listUnlisted() {
    for (const Unlisted& u : _unlisted) _composites.findOrAdd(u.address, u.index);
    _unlisted.clear();
}

// Inline where composites are written: each composite of a message passes through it.
[[gnu::always_inline]] inline bool Amf3Writer::writeReference(const Value& v) {
    // Skips the hash table when no second handle can lead here. The index is still counted, as the
    // reader numbers this composite too.
    if (_metOnce && v.soleHandle()) {
        _unlisted.push_back({v._data.get(), _compositeCount++});
        return false;
    }
    return writeListedReference(v);
}

bool Amf3Writer::writeListedReference(const Value& v) {
    // `_compositeCount` is the index a new composite would get; it is counted on only when the
    // address was indeed new.
    if (uint32_t index = _composites.findOrAdd(v.identity(), _compositeCount); index != NOT_FOUND) {
        writeU29(index << 1);
        return true;
    }
    ++_compositeCount;
    return false;
}

namespace {
struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) {
        if (++d > DEFAULT_MAX_DEPTH) {
            // The destructor does not run for an object whose constructor throws, so the level is
            // given back by hand. The outer levels are given back as the stack unwinds.
            --d;
            throw std::length_error("[Amf3Writer] nesting deeper than " + std::to_string(DEFAULT_MAX_DEPTH) +
                                    " levels, more than the reader accepts (a strong cycle through values "
                                    "that cannot be referenced?)");
        }
    }
    ~Depth() { --d; }
};
}  // namespace

// Inline in the loops of the containers, with the scalars most members hold written here.
inline void Amf3Writer::writeValue(const Value& v) {
    // Must give the same bytes as `writeAny` for the kinds handled here; a change to an encoding
    // belongs in both. What breaks out of the switch goes to `writeAny`.
    switch (v.kind()) {
        case ValueKind::Int: {
            int32_t i = v.asInt();
            if (i < INT_MIN_29 || i > INT_MAX_29) break;
            // One marker and at most four bytes of integer: `putU29` does not check for room
            // itself.
            uint8_t* p = room(5);
            p[0] = 0x04;
            // The mask keeps the low 29 bits of the two's complement: -1 becomes 0x1FFFFFFF and
            // goes out as four bytes FF.
            _at = putU29(p + 1, uint32_t(i) & 0x1FFFFFFF);
            return;
        }
        case ValueKind::Double:
            putMarkedF64(0x05, v.asNumber());
            return;
        case ValueKind::String:
            putByte(0x06);
            writeString(v.asString());
            return;
        case ValueKind::Bool:
            putByte(v.asBool() ? 0x03 : 0x02);
            return;
        case ValueKind::Date: {
            // A date is written in full each time, but the reader gives it a reference index, so
            // one is used up here to keep later references right.
            _compositeCount++;
            uint8_t* p = room(2);
            p[0] = 0x08;
            p[1] = 0x01;
            _at = p + 2;
            putF64(v.asDate().ms);
            return;
        }
        case ValueKind::Object:
            if (v.isNull()) break;
            putByte(0x0A);
            writeObject(v);
            return;
        default:
            break;
    }
    writeAny(v);
}

void Amf3Writer::write(const Value& v) {
    Session session(*this);
    // In the first write, a composite held by one handle is met once; a later write may meet again
    // what an earlier one wrote, so it looks each composite up.
    _metOnce = _compositeCount == 0;
    if (!_unlisted.empty()) listUnlisted();
    writeAny(v);
}

void Amf3Writer::writeAny(const Value& v) {
    // Tested before the kind, as a value of kind `Object` can be null too, and the cases below go
    // on to read the contents.
    if (v.isNull()) {
        putByte(v.isUndefined() ? 0x00 : 0x01);
        return;
    }
    switch (v.kind()) {
        case ValueKind::Undefined:
            putByte(0x00);
            return;
        case ValueKind::Null:
            putByte(0x01);
            return;
        case ValueKind::Bool:
            putByte(v.asBool() ? 0x03 : 0x02);
            return;
        case ValueKind::Int: {
            int32_t i = v.asInt();
            if (i >= INT_MIN_29 && i <= INT_MAX_29) {
                putByte(0x04);
                writeU29(uint32_t(i));
            } else {
                putMarkedF64(0x05, i);
            }
            return;
        }
        case ValueKind::Double:
            putMarkedF64(0x05, v.asNumber());
            return;
        case ValueKind::String:
            putByte(0x06);
            writeString(v.asString());
            return;
        case ValueKind::Xml: {
            auto& x = v.asXml();
            putByte(x.document ? 0x07 : 0x0B);
            _compositeCount++;
            writeInlineLength(x.text.size());
            putBytes(x.text.data(), x.text.size());
            return;
        }
        case ValueKind::Date:
            putByte(0x08);
            _compositeCount++;
            putByte(0x01);
            putF64(v.asDate().ms);
            return;
        case ValueKind::Array: {
            putByte(0x09);
            // Comes before the contents for two reasons: the reader numbers a composite before
            // what is inside it, and a cycle leading back here must find the index already given.
            // The same holds for the other composites.
            if (writeReference(v)) return;
            // Taken after the reference check, so a back reference costs no nesting level.
            Depth depth(_depth);
            auto& a = v.asArray();
            writeInlineLength(a.dense.size());
            for (auto& [k, e] : a.assoc) {
                if (k.empty()) emptyName("an associative array entry");
                writeString(k);
                writeAny(e);
            }
            // An empty string ends the named entries. It is written even if there are none, and
            // only then come the dense values, counted by the length above.
            putByte(0x01);
            for (auto& e : a.dense) writeValue(e);
            return;
        }
        case ValueKind::Object:
            putByte(0x0A);
            writeObject(v);
            return;
        case ValueKind::ByteArray: {
            putByte(0x0C);
            if (writeReference(v)) return;
            auto& b = v.asByteArray();
            writeInlineLength(b.size());
            putBytes(b.data(), b.size());
            return;
        }
        case ValueKind::Vector: {
            auto& vec = v.asVector();
            putByte(vec.type == VectorType::Int      ? 0x0D
                    : vec.type == VectorType::Uint   ? 0x0E
                    : vec.type == VectorType::Double ? 0x0F
                                                     : 0x10);
            if (writeReference(v)) return;
            Depth depth(_depth);
            writeInlineLength(vec.items.size());
            putByte(vec.fixed ? 1 : 0);
            if (vec.type == VectorType::Object) writeString(vec.typeName);
            for (auto& e : vec.items) {
                // Numeric elements go out bare, without markers, in 4 or 8 bytes each, so every
                // item is converted to the element type. Object elements are full values with
                // markers.
                switch (vec.type) {
                    case VectorType::Int:
                        putU32(uint32_t(e.toInt()));
                        break;
                    case VectorType::Uint:
                        putU32(e.toUint());
                        break;
                    case VectorType::Double:
                        putF64(e.toNumber());
                        break;
                    case VectorType::Object:
                        writeValue(e);
                        break;
                }
            }
            return;
        }
        case ValueKind::Dictionary: {
            putByte(0x11);
            if (writeReference(v)) return;
            Depth depth(_depth);
            auto& d = v.asDictionary();
            writeInlineLength(d.entries.size());
            putByte(d.weakKeys ? 1 : 0);
            for (auto& [k, e] : d.entries) {
                writeAny(k);
                writeAny(e);
            }
            return;
        }
    }
}

// Externalizable wins over dynamic when both flags are set, as the body is then written by
// `writeExternal` and has no member list.
Amf3Writer::TraitsKind Amf3Writer::traitsKind(const ObjectData& o) {
    return o.externalizable ? TraitsKind::Externalizable
           : o.dynamic      ? TraitsKind::Dynamic
                            : TraitsKind::Sealed;
}

namespace {

// Names that do not share their text (one made once the shared store was full), by their text.
[[gnu::noinline]] bool sameTextApart(const MemberName& a, const MemberName& b) {
    return sameText(a, b);
}

}  // namespace

// The order of the names counts: sealed values are written by position, so members x, y and
// members y, x need traits of their own.
inline bool Amf3Writer::Traits::fits(TraitsKind k, const Member* members, size_t count) const {
    if (kind != k || sealed.size() != count) return false;
    const MemberName* names = sealed.data();
    for (size_t i = 0; i < count; ++i)
        if (!names[i].sameText(members[i].first) && !sameTextApart(names[i], members[i].first)) return false;
    return true;
}

// Inline in `writeObject`: objects of one class tend to come in runs, so the traits written last are
// tried first.
[[gnu::always_inline]] inline void Amf3Writer::writeTraits(const ObjectData& o, size_t sealed) {
    if (_lastTraits && sameText(*_lastClass, o.className) &&
        _lastTraits->fits(traitsKind(o), o.members.data(), sealed)) {
        // The low bits 01 mean an object written in full with traits by reference: traits index 3
        // goes out as 0x0D.
        writeU29(_lastTraits->index << 2 | 1);
        return;
    }
    writeOtherTraits(o, sealed);
}

void Amf3Writer::writeOtherTraits(const ObjectData& o, size_t sealed) {
    TraitsKind kind = traitsKind(o);
    // For an externalizable object `sealed` is 0, so class name and kind decide alone.
    auto sameNames = [&](const Traits& t) { return t.fits(kind, o.members.data(), sealed); };
    auto byClass = _traits.find(o.className);
    if (byClass != _traits.end()) {
        auto& list = byClass->second;
        if (auto it = std::find_if(list.begin(), list.end(), sameNames); it != list.end()) {
            _lastClass = &byClass->first;
            _lastTraits = &*it;
            writeU29(it->index << 2 | 1);
            return;
        }
    } else {
        byClass = _traits.emplace(o.className, std::vector<Traits>()).first;
    }
    // The count is shifted by four below, and 24 + 4 bits still fit the 29 of the header.
    if (sealed > 0x00FFFFFF) throw std::length_error("[Amf3Writer] too many sealed members");
    Traits t{kind, {}, _traitsCount++};
    t.sealed.reserve(sealed);
    for (size_t i = 0; i < sealed; ++i) t.sealed.push_back(o.members[i].first);
    byClass->second.push_back(std::move(t));
    // Set after the push, which may have moved the list of this class. Lists of other classes may
    // be added later without harm, as the map does not move its elements when it grows.
    _lastClass = &byClass->first;
    _lastTraits = &byClass->second.back();
    if (kind == TraitsKind::Externalizable) {
        writeU29(0x07);
    } else {
        // Two sealed names on a dynamic class give 2 << 4 | 0x08 | 0x03 = 0x2B.
        writeU29(uint32_t(sealed << 4 | (kind == TraitsKind::Dynamic ? 0x08 : 0) | 0x03));
    }
    writeString(o.className);
    for (size_t i = 0; i < sealed; ++i) writeString(o.members[i].first);
}

void Amf3Writer::writeObject(const Value& v) {
    if (writeReference(v)) return;
    Depth depth(_depth);
    auto& o = v.asObject();
    bool external = o.externalizable;
    // Checked before the traits go out: an externalizable body carries no length, so a reader that
    // does not know the class could not find its end.
    if (external && !isKnownExternal(o.className))
        throw std::logic_error("[Amf3Writer] cannot write externalizable class \"" + o.className + "\"");
    // `sealedCount` may exceed the members present; the traits then name only those there are, so
    // names and values stay paired.
    size_t sealed = external ? 0 : std::min(o.sealedCount, o.members.size());
    if (o.dynamic && !external)
        for (size_t i = sealed; i < o.members.size(); ++i)
            if (o.members[i].first.empty()) emptyName("a dynamic member");
    writeTraits(o, sealed);
    if (external) {
        writeExternal(o);
        return;
    }
    // The values follow in the order of the names in the traits, without names; only the dynamic
    // members below bring theirs along.
    for (size_t i = 0; i < sealed; ++i) writeValue(o.members[i].second);
    if (o.dynamic) {
        for (size_t i = sealed; i < o.members.size(); ++i) {
            writeString(o.members[i].first);
            writeValue(o.members[i].second);
        }
        putByte(0x01);
    } else if (o.members.size() > sealed) {
        throw std::logic_error("[Amf3Writer] sealed object of class \"" + o.className + "\" has member \"" +
                               o.members[sealed].first + "\" outside its traits");
    }
}

void Amf3Writer::writeExternal(const ObjectData& o) {
    // The first member of that name wins; null when there is none.
    auto member = [&](std::string_view name) -> const Value* {
        for (auto& m : o.members)
            if (m.first == name) return &m.second;
        return nullptr;
    };
    if (o.className == "flex.messaging.io.ArrayCollection") {
        // A collection built without a source is an empty one; a source that is there goes as it is.
        // A temporary empty one is met once, as each goes: a later one is never taken for a reference
        // to it.
        const Value* source = member("source");
        if (source)
            writeAny(*source);
        else
            writeAny(Value::array());
    } else if (o.className == "flex.messaging.io.ObjectProxy") {
        const Value* obj = member("object");
        if (obj)
            writeAny(*obj);
        else
            writeAny(Value::object());
    } else {
        // Levels go out in ascending order, each a flags byte followed by its values, with nothing
        // to tell them apart but that order.
        for (int level = 0; level < messageform::LEVELS; ++level)
            if (messageform::hasLevel(o.className, level)) writeMessageFlags(o, level);
    }
}

void Amf3Writer::writeMessageFlags(const ObjectData& o, int level) {
    const auto& names = messageform::levelNames(level);
    std::array<const Value*, messageform::MAX_FIELDS> values{};
    // One bit for each name of the level, so a level must fit both this byte and `values`. With
    // the first and third fields set, the byte is 0x05, followed by those two values in bit order.
    uint8_t flags = 0;
    for (size_t bit = 0; bit < names.count; ++bit) {
        for (auto& m : o.members)
            if (m.first == names.names[bit] && !m.second.isUndefined()) {
                flags |= uint8_t(1u << bit);
                values[bit] = &m.second;
                break;
            }
    }
    putByte(flags);
    for (auto* v : values)
        if (v) writeAny(*v);
}

}  // namespace rt
