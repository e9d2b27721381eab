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

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/amf/ByteReader.h"
#include "runtime/amf/DecodeLimits.h"
#include "runtime/amf/Value.h"

namespace rt {

class Amf3Reader {
public:
    explicit Amf3Reader(ByteReader& in, const DecodeLimits& limits = {});

    Value read();
    void reset();

    // Pieces used by the AMF0 reader and the message forms.
    uint32_t readU29();
    std::string readString();

private:
    struct Traits {
        std::string_view className;
        bool dynamic = false;
        bool externalizable = false;
        std::vector<MemberName> sealed;
    };

    std::string_view readStringView(size_t* index = nullptr);  // `index`: its place in the table
    MemberName readName();  // a string read as a member name, made once per string of the table
    const Traits& readTraits(uint32_t header);

    Value readMarker(uint8_t marker);
    Value readObject();
    Value readArray();
    Value readVector(uint8_t marker);
    Value readDictionary();
    void readExternal(std::string_view className, ObjectData& obj);
    void readMessageFlags(ObjectData& obj, int level);
    std::vector<uint8_t> readFlags();
    Value readReference(uint32_t header);
    size_t addComposite(const Value& v);
    NestingLevel nest();  // fails past the depth limit
    void spend(size_t units);
    void checkCount(uint64_t count, size_t minBytesEach);
    [[noreturn]] void fail(const std::string& what) const;

    ByteReader& _in;
    DecodeLimits _limits;
    std::vector<std::string_view> _strings;
    std::vector<MemberName> _names;  // the names made of `_strings`, by index; empty where none yet
    std::vector<Value> _composites;
    std::vector<bool> _open;     // composites still being decoded
    std::deque<Traits> _traits;  // a deque, so that a traits stays put while later ones are added
    int _depth = 0;
    size_t _spent = 0;
};

}  // namespace rt
