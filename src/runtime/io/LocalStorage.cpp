#include "runtime/io/LocalStorage.h"

#include "runtime/io/AtomicFile.h"
#include "runtime/io/Json.h"
#include "runtime/io/UserFolders.h"

#include <system_error>

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr int FORMAT = 1;

}  // namespace

LocalStorage::LocalStorage(fs::path file) : _file(std::move(file)) {
    load();
}

fs::path LocalStorage::defaultFile() {
    return UserFolders::dataHome() / "quillmere" / "storage.json";
}

void LocalStorage::load() {
    std::error_code ec;
    if (!_file.parent_path().empty()) fs::create_directories(_file.parent_path(), ec);
    AtomicFile::removeStaleTemporaries(_file);
    if (!fs::exists(_file, ec)) return;

    std::vector<uint8_t> bytes;
    try {
        bytes = AtomicFile::read(_file, MAX_FILE_BYTES);
    } catch (const std::exception& e) {
        keepAside(e.what());
        return;
    }
    nlohmann::json doc;
    try {
        doc = Json::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                          _file.string());
    } catch (const JsonError& e) {
        keepAside(e.what());
        return;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_object()) {
        keepAside("not a storage document");
        return;
    }
    for (const auto& [name, object] : doc["objects"].items()) {
        if (!object.is_object()) {
            keepAside("object \"" + name + "\" is not an object");
            return;
        }
    }
    _objects = std::move(doc["objects"]);
}

void LocalStorage::keepAside(const std::string& why) {
    _lastError = "[LocalStorage] " + _file.string() + " was unreadable (" + why + ")";
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = _file;
        aside += ".corrupt-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(_file, aside, ec);
        if (!ec) {
            _recovered = aside;
            _lastError += "; kept as " + aside.string();
        }
        break;
    }
    if (!_recovered) fs::remove(_file, ec);
    _objects = nlohmann::json::object();
    _dirty = true;
}

bool LocalStorage::hasObject(std::string_view object) const {
    return _objects.contains(object);
}

std::optional<nlohmann::json> LocalStorage::get(std::string_view object, std::string_view key) const {
    auto obj = _objects.find(object);
    if (obj == _objects.end()) return std::nullopt;
    auto it = obj->find(key);
    if (it == obj->end()) return std::nullopt;
    return *it;
}

void LocalStorage::set(std::string_view object, std::string_view key, nlohmann::json value) {
    _objects[std::string(object)][std::string(key)] = std::move(value);
    _dirty = true;
}

Value LocalStorage::getValue(std::string_view object, std::string_view key) const {
    auto json = get(object, key);
    return json ? Json::toValue(*json) : Value();
}

void LocalStorage::setValue(std::string_view object, std::string_view key, const Value& value) {
    set(object, key, Json::fromValue(value));
}

bool LocalStorage::remove(std::string_view object, std::string_view key) {
    auto obj = _objects.find(object);
    if (obj == _objects.end()) return false;
    auto it = obj->find(key);
    if (it == obj->end()) return false;
    obj->erase(it);
    _dirty = true;
    return true;
}

std::vector<std::string> LocalStorage::keys(std::string_view object) const {
    std::vector<std::string> out;
    auto obj = _objects.find(object);
    if (obj == _objects.end()) return out;
    for (const auto& item : obj->items()) out.push_back(item.key());
    return out;
}

void LocalStorage::clearObject(std::string_view object) {
    auto obj = _objects.find(object);
    if (obj == _objects.end()) return;
    _objects.erase(obj);
    _dirty = true;
}

bool LocalStorage::flush() {
    nlohmann::json doc = {{"format", FORMAT}, {"objects", _objects}};
    try {
        std::error_code ec;
        if (!_file.parent_path().empty()) fs::create_directories(_file.parent_path(), ec);
        // The store holds the device account's credential: readable by its user alone.
        AtomicFile::write(_file, Json::stringify(doc), 0600);
    } catch (const std::exception& e) {
        _lastError = e.what();
        return false;
    }
    _dirty = false;
    return true;
}

}  // namespace rt
