/*
 * Checks a manifest entry as it is made, so that an AssetInfo that exists has an id and a known
 * type.
 */
#include "com/tarnwick/loading/AssetInfo.h"

#include <stdexcept>

#include "com/tarnwick/loading/AssetTypes.h"

namespace tarnwick::loading {

AssetInfo::AssetInfo(std::string id, std::string path, std::string type, bool bundle)
    : _id(std::move(id)), _path(std::move(path)), _type(std::move(type)), _bundle(bundle) {
    if (_id.empty())
        throw std::invalid_argument("[AssetInfo : Error] No ID specified for asset with path: " + _path);
    if (!AssetTypes::isValid(_type)) {
        // Joined for the message as "Swf,Xml,Sound,Image,ATF,Anim,Json"; the members are used
        // because the parameters were moved from.
        std::string valid;
        for (auto t : AssetTypes::VALID_TYPES) {
            if (!valid.empty()) valid += ",";
            valid += t;
        }
        throw std::invalid_argument("[AssetInfo : Error] Invalid asset type: " + _type +
                                    ". Please choose from " + valid);
    }
}

}  // namespace tarnwick::loading
