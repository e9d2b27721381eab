/*
 * Fills a content folder and records which versioned path each logical path went to. The
 * constructor clears and marks the folder, add() hashes and writes one file and notes it in _map,
 * and finish() writes that map out, so it belongs after the last add(). Each write goes through
 * writeFile(), which creates missing parent folders.
 */
#include "OutputTree.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ContentError.h"
#include "Md5.h"

namespace contentc {

namespace fs = std::filesystem;

OutputTree::OutputTree(fs::path root) : _root(std::move(root)) {
    if (fs::exists(_root)) {
        if (!fs::is_directory(_root))
            throw ContentError(_root.string(), 0, "output exists and is not a folder");
        bool empty = fs::is_empty(_root);
        // This refusal has to come before the loop below deletes anything. The loop removes the
        // marker too, so the constructor writes it again at the end.
        if (!empty && !fs::exists(_root / MARKER))
            throw ContentError(_root.string(), 0,
                               "output folder is not empty and was not written by this compiler");
        for (const auto& entry : fs::directory_iterator(_root)) fs::remove_all(entry.path());
    }
    fs::create_directories(_root);
    writeFile(std::string(MARKER), "quillmere-contentc output\n");
}

std::string OutputTree::versionedPath(const std::string& logicalPath, std::string_view bytes) {
    std::string hash = md5Hex(bytes).substr(0, 10);
    size_t slash = logicalPath.rfind('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string dir = logicalPath.substr(0, nameStart);
    std::string name = logicalPath.substr(nameStart);
    for (std::string_view suffix :
         {std::string_view("_atf.zip"), std::string_view("UncompressedAssets.zip")}) {
        // "HudUncompressedAssets.zip" gives the stem "Hud" and ends as
        // "Hud_<hash>_UncompressedAssets.zip". A name that is nothing but the suffix falls through
        // to the extension rule below.
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            std::string stem = name.substr(0, name.size() - suffix.size());
            if (stem.ends_with('_')) stem.pop_back();
            std::string rest(suffix);
            if (rest.front() != '_') rest = "_" + rest;
            return dir + stem + "_" + hash + rest;
        }
    }
    size_t dot = name.rfind('.');
    // A leading dot does not start an extension, so ".name" becomes ".name_<hash>".
    if (dot == std::string::npos || dot == 0) return dir + name + "_" + hash;
    return dir + name.substr(0, dot) + "_" + hash + name.substr(dot);
}

std::string OutputTree::add(const std::string& logicalPath, std::string_view bytes) {
    // Two dots anywhere are refused, even inside a name such as "a..b".
    if (logicalPath.empty() || logicalPath.front() == '/' || logicalPath.find("..") != std::string::npos)
        throw ContentError(logicalPath, 0, "logical path must be relative and stay inside the content");
    if (_map.count(logicalPath)) throw ContentError(logicalPath, 0, "two sources produce this path");
    std::string versioned = versionedPath(logicalPath, bytes);
    writeFile(versioned, bytes);
    // Recorded only after the write, so a file that threw never reaches the asset map.
    _map[logicalPath] = versioned;
    return versioned;
}

std::string OutputTree::finish() {
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [logical, versioned] : _map) map[logical] = versioned;
    std::string text = map.dump(1, '\t') + "\n";
    writeFile(std::string(ASSET_MAP), text);
    std::string versioned = versionedPath(std::string(ASSET_MAP), text);
    writeFile(versioned, text);
    return versioned;
}

void OutputTree::writeFile(const std::string& relative, std::string_view bytes) {
    fs::path path = _root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw ContentError(path.string(), 0, "cannot write file");
}

}  // namespace contentc
