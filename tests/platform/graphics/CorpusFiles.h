#pragma once

// Reading the shared test corpus, which lives beside the repository.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumin::graphics::testing {

inline std::filesystem::path corpusPath(const std::string& relative) {
    return std::filesystem::path(LUMIN_CORPUS_DIR) / relative;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> readCorpusFile(const std::string& relative) {
    return readBytes(corpusPath(relative));
}

// The names of the files in a corpus folder ending with `extension`, sorted.
inline std::vector<std::string> corpusFileNames(const std::string& folder,
                                                const std::string& extension) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(corpusPath(folder), error)) {
        if (entry.path().extension() == extension) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace lumin::graphics::testing
