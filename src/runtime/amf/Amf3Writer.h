// Encodes values as AMF3 into a byte vector. Keeps the reference tables of the format across `write`
// calls until `reset`: a repeated non-empty string, a repeated composite (by identity) and repeated
// traits (same class name, sealed names and flags) are written as references, as Flash-era peers
// expect. Integers outside the 29-bit range go out as doubles. What the format cannot carry throws: a
// non-dynamic object with members beyond its sealed ones, an empty name of a dynamic member or of an
// associative entry (it would end the list), nesting deeper than the default reader accepts.
#pragma once

#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/amf/ScratchTables.h"
#include "runtime/amf/Value.h"

namespace rt {

class Amf3Writer {
public:
    explicit Amf3Writer(Bytes& out);

    void write(const Value& v);
    void reset();

    static constexpr int32_t INT_MIN_29 = -(1 << 28);
    static constexpr int32_t INT_MAX_29 = (1 << 28) - 1;

private:
    // The bytes go straight to the end of the output through `_at`, with room made ahead by `room`
    // (the output grows, filled with zeros, by doubling); when `write` returns or throws, the output is
    // cut to what was written. Each piece takes its room once and writes through a local pointer.
    class Session;
    uint8_t* room(size_t n) {
        if (size_t(_end - _at) < n) makeRoom(n);
        return _at;
    }
    void makeRoom(size_t n);
    void putByte(uint8_t b) {
        uint8_t* p = room(1);
        *p = b;
        _at = p + 1;
    }
    void putBytes(const void* data, size_t n) {
        if (n == 0) return;
        uint8_t* p = room(n);
        copyBytes(p, static_cast<const uint8_t*>(data), n);
        _at = p + n;
    }
    // Copies `n` bytes (n > 0), the short texts most strings are without a library call.
    static void copyBytes(uint8_t* to, const uint8_t* from, size_t n) {
        if (n > 16) {
            std::memcpy(to, from, n);
        } else if (n >= 8) {  // two words that may overlap
            uint64_t a, b;
            std::memcpy(&a, from, 8);
            std::memcpy(&b, from + n - 8, 8);
            std::memcpy(to, &a, 8);
            std::memcpy(to + n - 8, &b, 8);
        } else if (n >= 4) {
            uint32_t a, b;
            std::memcpy(&a, from, 4);
            std::memcpy(&b, from + n - 4, 4);
            std::memcpy(to, &a, 4);
            std::memcpy(to + n - 4, &b, 4);
        } else {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }
    void putU32(uint32_t v) {
        uint8_t* p = room(4);
        p[0] = uint8_t(v >> 24);
        p[1] = uint8_t(v >> 16);
        p[2] = uint8_t(v >> 8);
        p[3] = uint8_t(v);
        _at = p + 4;
    }
    static uint64_t bigEndian(double d) {
        uint64_t v;
        std::memcpy(&v, &d, 8);
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        return v;
    }
    void putF64(double d) {
        uint8_t* p = room(8);
        uint64_t v = bigEndian(d);
        std::memcpy(p, &v, 8);
        _at = p + 8;
    }
    void putMarkedF64(uint8_t marker, double d) {
        uint8_t* p = room(9);
        uint64_t v = bigEndian(d);
        p[0] = marker;
        std::memcpy(p + 1, &v, 8);
        _at = p + 9;
    }
    // Puts `v` (29 bits) at `p`, which has room for 4 bytes.
    static uint8_t* putU29(uint8_t* p, uint32_t v) {
        if (v < 0x80) {  // most lengths, indexes and integers take one byte
            p[0] = uint8_t(v);
            return p + 1;
        }
        return putLongU29(p, v);
    }
    static uint8_t* putLongU29(uint8_t* p, uint32_t v);
    void writeU29(uint32_t v) { _at = putU29(room(4), v & 0x1FFFFFFF); }
    void writeString(std::string_view s);
    void writeAny(const Value& v);
    void writeValue(const Value& v);  // `writeAny`, with the common scalars inline
    bool writeReference(const Value& v);
    bool writeListedReference(const Value& v);  // `writeReference` through the table of composites
    void writeObject(const Value& v);
    void writeExternal(const ObjectData& obj);
    void writeMessageFlags(const ObjectData& obj, int level);
    void writeInlineLength(size_t n);
    void writeTraits(const ObjectData& o, size_t sealed);
    void writeOtherTraits(const ObjectData& o, size_t sealed);  // traits other than the last ones

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // The strings written so far, each with its reference index (its place in `_keys`): open
    // addressing with the hashes kept, as every string value passes through it. Both tables keep
    // their size when cleared: a slot is taken when it carries the table's current generation, so
    // clearing is counting one generation on.
    static constexpr uint32_t NOT_FOUND = UINT32_MAX;
    class TextIndex {
    public:
        // The index `text` was given, or NOT_FOUND after giving it the next one.
        uint32_t findOrAdd(std::string_view text);
        void clear();
        size_t bytes() const;

    private:
        uint32_t findOrAddOther(std::string_view text);  // `findOrAdd` of a text other than the last
        struct Slot {
            uint32_t hash = 0;
            uint32_t index = 0;       // in `_keys`
            uint32_t generation = 0;  // taken when it is `_generation`
        };
        struct Key {
            size_t offset;  // in `_text`
            size_t size;
        };
        std::string_view key(uint32_t index) const {
            return {_text.data() + _keys[index].offset, _keys[index].size};
        }
        void grow();
        std::vector<Slot> _slots;
        std::vector<Key> _keys;
        std::string _text;  // the text of every key, one after the other
        uint32_t _generation = 1;
        uint32_t _last = NOT_FOUND;  // the key found or added last
        std::string_view _lastKey;   // its text, in `_text` (which only grows when a key is added)
    };
    enum class TraitsKind : uint8_t { Externalizable, Dynamic, Sealed };
    static TraitsKind traitsKind(const ObjectData& o);
    struct Traits {
        TraitsKind kind;
        std::vector<MemberName> sealed;
        uint32_t index;
        // Traits of that kind whose sealed names are those of the first `count` members.
        bool fits(TraitsKind k, const Member* members, size_t count) const;
    };

    // The reference indexes of the composites written so far, by address: open addressing, as
    // every composite of a graph passes through it.
    class AddressIndex {
    public:
        // The index `address` was given, or NOT_FOUND after giving it `next`.
        uint32_t findOrAdd(const void* address, uint32_t next);
        void clear();
        size_t bytes() const;

    private:
        struct Slot {
            const void* address = nullptr;
            uint32_t index = 0;
            uint32_t generation = 0;  // taken when it is `_generation`
        };
        void grow();
        std::vector<Slot> _slots;
        size_t _count = 0;
        uint32_t _generation = 1;
    };
    // A composite given its reference index in the first write without entering `composites`: its one
    // handle was met, so that walk cannot meet it again. It enters the table before a later `write`,
    // which may be given a new handle to it.
    struct Unlisted {
        const void* address;
        uint32_t index;
    };
    void listUnlisted();
    struct Tables {
        static constexpr size_t MAX_KEPT_BYTES = size_t(4) << 20;
        TextIndex strings;
        AddressIndex composites;
        std::vector<Unlisted> unlisted;
        size_t lastOutput = 0;  // the bytes the last write of the thread gave, room made at the start
        void clear() {
            strings.clear();
            composites.clear();
            unlisted.clear();
        }
        size_t bytes() const {
            return strings.bytes() + composites.bytes() + unlisted.capacity() * sizeof(Unlisted);
        }
    };

    Bytes& _bytes;
    uint8_t* _at = nullptr;   // where the next byte goes, in `_bytes`
    uint8_t* _end = nullptr;  // the end of the room made
    ScratchTables<Tables> _tables;
    TextIndex& _strings = _tables->strings;
    AddressIndex& _composites = _tables->composites;
    std::vector<Unlisted>& _unlisted = _tables->unlisted;
    // Traits written so far, by class name.
    std::unordered_map<std::string, std::vector<Traits>, TextHash, std::equal_to<>> _traits;
    uint32_t _traitsCount = 0;
    // The traits of the object written last, tried first: objects of one class tend to come in runs.
    const std::string* _lastClass = nullptr;
    const Traits* _lastTraits = nullptr;
    uint32_t _compositeCount = 0;
    bool _metOnce = false;  // a composite held by one handle is met once (see `write`)
    int _depth = 0;
};

}  // namespace rt
