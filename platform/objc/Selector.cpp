/*
 * Keeps one shared, mutex-guarded table of selector names for the whole process, so registering
 * the same name twice gives back the same pointer. Selectors are never freed.
 */
#include "platform/objc/Selector.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

struct objc_selector {
    std::string name;
};

namespace {

// Selectors live as long as the process; the table is shared by every thread.
class SelectorTable {
public:
    SEL intern(std::string_view name) {
        std::lock_guard lock(mutex_);
        auto found = selectors_.find(name);
        if (found != selectors_.end()) {
            return found->second.get();
        }
        auto selector = std::make_unique<objc_selector>(objc_selector{std::string(name)});
        SEL interned = selector.get();
        // The map's key is a view into the selector's own name string, and the selector sits
        // behind a unique_ptr, so the key stays valid when the map grows.
        selectors_.emplace(std::string_view(selector->name), std::move(selector));
        return interned;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string_view, std::unique_ptr<objc_selector>> selectors_;
};

SelectorTable& table() {
    static SelectorTable instance;
    return instance;
}

} // namespace

SEL sel_registerName(const char* name) {
    // A null name is interned as the empty name.
    return table().intern(name ? name : "");
}

const char* sel_getName(SEL selector) {
    return selector ? selector->name.c_str() : "<null selector>";
}
