// Decodes AMF3 values from a ByteReader. Keeps the three reference tables of the format (strings,
// composites, traits) across `read` calls until `reset`. A reference back to a composite that is still
// being decoded (a cycle) comes back as a weak handle, so cyclic graphs are freed with their root.
//
// The externalizable classes that Flex servers send are understood: "flex.messaging.io.ArrayCollection"
// (member "source"), "flex.messaging.io.ObjectProxy" (member "object") and the small message forms
// "DSK", "DSA" and "DSC" (members named as in the full message classes). Any other externalizable
// class cannot be skipped and fails the decode.
//
// The tables hold views of the input, which must outlive the reader (or its next `reset`): each string
// is copied once, from the input into the value, and an object's class and member names are read once
// per traits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/amf/ByteReader.h"
#include "runtime/amf/DecodeLimits.h"
#include "runtime/amf/ScratchTables.h"
#include "runtime/amf/Value.h"

namespace rt {

class Amf3Reader {
public:
    explicit Amf3Reader(ByteReader& in, const DecodeLimits& limits = {});

    Value read();
    void reset();

    // Pieces used by the AMF0 reader and the message forms.
    uint32_t readU29() {
        uint8_t b = _in.u8();
        return b < 0x80 ? b : readU29Rest(b);  // most lengths, indexes and integers take one byte
    }
    std::string readString();

private:
    struct Traits {
        std::string_view className;
        bool dynamic = false;
        bool externalizable = false;
        std::vector<MemberName> sealed;
    };

    uint32_t readU29Rest(uint8_t first);
    std::string_view readStringView(size_t* index = nullptr);  // `index`: its place in the table
    MemberName readName();  // a string read as a member name, made once per string of the table
    // What an object needs of its traits. The names stay put while later traits are added, as each
    // traits keeps its names in a vector of its own.
    struct TraitsView {
        std::string_view className;
        bool dynamic;
        bool externalizable;
        const MemberName* sealed;
        size_t sealedCount;
    };
    TraitsView readTraits(uint32_t header);
    TraitsView readNewTraits(uint32_t header);

    // Each reads a value into `out`, which is undefined: a value is decoded where it is kept, and a
    // composite goes into `out` before its contents are read, so a failure leaves a valid graph.
    // Moves `v` into `out`, which is undefined (so there is nothing in it to free first).
    static void place(Value& out, Value&& v) noexcept {
        out._kind = v._kind;
        out._weak = v._weak;
        out.moveFrom(v);
    }
    void readInto(Value& out);
    void readSpentInto(Value& out);               // `readInto`, with the unit of the value spent already
    void readMarker(uint8_t marker, Value& out);  // the markers `readSpentInto` does not read itself
    void readObject(Value& out);
    void readArray(Value& out);
    void readVector(uint8_t marker, Value& out);
    void readDictionary(Value& out);
    void readExternal(std::string_view className, ObjectData& obj);
    void readMessageFlags(ObjectData& obj, int level);
    std::vector<uint8_t> readFlags();
    void readReference(uint32_t header, Value& out);
    size_t addComposite(const Value& v, bool open = true);
    NestingLevel nest();  // fails past the depth limit
    void spend(size_t units);
    void checkCount(uint64_t count, size_t minBytesEach);
    [[noreturn]] void fail(const std::string& what) const;

    // A composite read so far: the strong handle it is held by, or the time of a date (dates count as
    // composites for references, but hold no data).
    struct Composite {
        std::shared_ptr<void> data;  // empty for a date
        double ms;
        ValueKind kind;
        bool open;  // still being decoded
    };
    // The composites read so far, by reference index. Every composite of a message is added, so an
    // entry is added inline; the table doubles as it fills.
    class CompositeTable {
    public:
        CompositeTable() = default;
        CompositeTable(const CompositeTable&) = delete;
        CompositeTable& operator=(const CompositeTable&) = delete;
        ~CompositeTable() {
            clear();
            ::operator delete(_data);
        }
        size_t size() const { return _size; }
        size_t capacity() const { return _capacity; }
        Composite& operator[](size_t i) { return _data[i]; }
        size_t add(ValueKind kind, const std::shared_ptr<void>& data, double ms, bool open) {
            if (_size == _capacity) grow();
            new (_data + _size) Composite{data, ms, kind, open};
            return _size++;
        }
        void clear() {
            for (size_t i = 0; i < _size; ++i) _data[i].~Composite();
            _size = 0;
        }

    private:
        void grow();
        Composite* _data = nullptr;
        size_t _size = 0;
        size_t _capacity = 0;
    };
    struct Tables {
        static constexpr size_t MAX_KEPT_BYTES = size_t(4) << 20;
        std::vector<std::string_view> strings;
        std::vector<MemberName> names;  // the names made of `strings`, by index; empty where none yet
        CompositeTable composites;
        std::vector<Traits> traits;
        void clear() {
            strings.clear();
            names.clear();
            composites.clear();
            traits.clear();
        }
        size_t bytes() const {
            return strings.capacity() * sizeof(strings[0]) + names.capacity() * sizeof(names[0]) +
                   composites.capacity() * sizeof(Composite) + traits.capacity() * sizeof(traits[0]);
        }
    };

    ByteReader& _in;
    DecodeLimits _limits;
    ScratchTables<Tables> _tables;
    std::vector<std::string_view>& _strings = _tables->strings;
    std::vector<MemberName>& _names = _tables->names;
    CompositeTable& _composites = _tables->composites;
    std::vector<Traits>& _traits = _tables->traits;
    int _depth = 0;
    size_t _spent = 0;
};

}  // namespace rt
