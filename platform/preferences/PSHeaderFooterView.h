#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Ref.h"
#include "platform/objc/Selector.h"

class NSObject;
class PSSpecifier;

// What a view named by a group row's "headerCellClass" (or
// "footerCellClass") answers. The list controller makes it with
// `initWithSpecifier:` (required) and asks `preferredHeightForWidth:`
// (optional) for its height; without an answer the view is as high as its
// frame.
namespace PSHeaderFooterView {

using InitWithSpecifier = Ref<NSObject>(PSSpecifier*);
using PreferredHeightForWidth = CGFloat(CGFloat);

inline SEL initWithSpecifier() {
    return objc::sel<"initWithSpecifier:">();
}
inline SEL preferredHeightForWidth() {
    return objc::sel<"preferredHeightForWidth:">();
}

} // namespace PSHeaderFooterView
