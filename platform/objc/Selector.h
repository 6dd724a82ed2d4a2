#pragma once

#include <algorithm>
#include <cstddef>

// A selector is an interned method name: two selectors with the same name are
// the same pointer, so dispatch compares them by identity.
struct objc_selector;
using SEL = const objc_selector*;

SEL sel_registerName(const char* name);
const char* sel_getName(SEL selector);

namespace objc {

template <std::size_t N>
struct SelectorName {
    char chars[N];
    constexpr SelectorName(const char (&text)[N]) { std::copy_n(text, N, chars); }
};

// The selector for a name spelled in the source, interned once per call site.
template <SelectorName Name>
SEL sel() {
    static const SEL interned = sel_registerName(Name.chars);
    return interned;
}

} // namespace objc
