#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lumin::apps {

// The program and its arguments as execv takes them, made before fork: a
// child of a threaded process may only make async-signal-safe calls, so
// nothing may be allocated after it.
class ArgumentVector {
public:
    ArgumentVector(std::string program, const std::vector<std::string>& arguments)
        : words_{std::move(program)} {
        words_.insert(words_.end(), arguments.begin(), arguments.end());
        for (std::string& word : words_) {
            pointers_.push_back(word.data());
        }
        pointers_.push_back(nullptr);
    }
    // Points into itself.
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    const char* program() const { return words_.front().c_str(); }
    char* const* argv() const { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

} // namespace lumin::apps
