#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

// How heavy a font's strokes are, from -1 (lightest) to 1 (heaviest); the
// platform's named weights.
using UIFontWeight = double;
inline constexpr UIFontWeight UIFontWeightUltraLight = -0.8;
inline constexpr UIFontWeight UIFontWeightThin = -0.6;
inline constexpr UIFontWeight UIFontWeightLight = -0.4;
inline constexpr UIFontWeight UIFontWeightRegular = 0.0;
inline constexpr UIFontWeight UIFontWeightMedium = 0.23;
inline constexpr UIFontWeight UIFontWeightSemibold = 0.3;
inline constexpr UIFontWeight UIFontWeightBold = 0.4;
inline constexpr UIFontWeight UIFontWeightHeavy = 0.56;
inline constexpr UIFontWeight UIFontWeightBlack = 0.62;

// The system font at a size and weight: all a label needs to lay out its
// text. Immutable; two fonts are equal when size and weight are.
class UIFont : public NSObject {
    LUMIN_OBJECT(UIFont, NSObject)
public:
    // The size a label uses unless told otherwise.
    static constexpr CGFloat labelFontSize = 17;

    // A size that is not a positive number gives the label's size.
    static Ref<UIFont> systemFontOfSize(CGFloat size);
    static Ref<UIFont> systemFontOfSize(CGFloat size, UIFontWeight weight);
    static Ref<UIFont> boldSystemFontOfSize(CGFloat size);

    // The em size in points.
    CGFloat pointSize() const;

    // ---- C++ only ------------------------------------------------------------
    UIFontWeight weight() const { return weight_; }
    // The OpenType weight class (100 for the lightest named weight, 400
    // regular, 700 bold, 900 black) of the named weight nearest to this one,
    // the lighter one on a tie: what text engines select faces by.
    int weightClass() const;

private:
    CGFloat pointSize_ = labelFontSize;
    UIFontWeight weight_ = UIFontWeightRegular;

    static Ref<UIFont> systemFontOfSizeImpl(CGFloat size);
    static Ref<UIFont> systemFontOfSizeWeightImpl(CGFloat size, UIFontWeight weight);
    static Ref<UIFont> boldSystemFontOfSizeImpl(CGFloat size);
    CGFloat pointSizeImpl() const { return pointSize_; }
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;

public:
    // Its messages and named fields.
    using SystemFontOfSize = objc::ClassMessage<"systemFontOfSize:", &UIFont::systemFontOfSizeImpl>;
    using SystemFontOfSizeWeight =
        objc::ClassMessage<"systemFontOfSize:weight:", &UIFont::systemFontOfSizeWeightImpl>;
    using BoldSystemFontOfSize =
        objc::ClassMessage<"boldSystemFontOfSize:", &UIFont::boldSystemFontOfSizeImpl>;
    using PointSize = objc::Message<"pointSize", &UIFont::pointSizeImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &UIFont::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &UIFont::hashImpl>;
};
