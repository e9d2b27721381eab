// The fields every Flex message carries, and their conversion to and from the AMF object of the
// message's class. Readers accept both the full class form and the small externalizable forms ("DSK",
// "DSA", "DSC"), whose members the codec names the same way.
#pragma once

#include <string>

#include "runtime/amf/Value.h"

namespace rt {

struct AbstractMessage {
    Value body;
    std::string clientId;
    std::string destination;
    Value headers = Value::object();
    std::string messageId;
    double timestamp = 0;
    double timeToLive = 0;

    static std::string newMessageId();  // a random UUID in upper-case hex

    const Value& header(std::string_view name) const { return headers.get(name); }
    void setHeader(std::string_view name, Value v);

protected:
    // Appends the base fields as sealed members of `obj`, in the order of the class's traits.
    void writeBase(const Value& obj) const;
    void readBase(const Value& obj);
    static void appendSealed(const Value& obj, std::string name, Value v);
    static std::string textOf(const Value& v);
};

}  // namespace rt
