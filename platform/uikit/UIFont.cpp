/*
 * Builds system fonts as fixed size-and-weight pairs. Each public call sends its registered
 * message, so overrides are reached. Both size variants go through systemFontOfSizeWeightImpl,
 * where the input checks live. Equality and hashing look only at the two fields.
 */
#include "platform/uikit/UIFont.h"

#include "platform/objc/Message.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

LUMIN_IMPLEMENT_CLASS(UIFont, SystemFontOfSize, SystemFontOfSizeWeight, BoldSystemFontOfSize,
                      PointSize, IsEqual, Hash)

Ref<UIFont> UIFont::systemFontOfSize(CGFloat size) {
    return SystemFontOfSize::send(staticClass(), size);
}
Ref<UIFont> UIFont::systemFontOfSize(CGFloat size, UIFontWeight weight) {
    return SystemFontOfSizeWeight::send(staticClass(), size, weight);
}
Ref<UIFont> UIFont::boldSystemFontOfSize(CGFloat size) {
    return BoldSystemFontOfSize::send(staticClass(), size);
}
CGFloat UIFont::pointSize() const {
    return PointSize::send(this);
}

Ref<UIFont> UIFont::systemFontOfSizeImpl(CGFloat size) {
    return systemFontOfSizeWeightImpl(size, UIFontWeightRegular);
}

Ref<UIFont> UIFont::systemFontOfSizeWeightImpl(CGFloat size, UIFontWeight weight) {
    auto font = objc::make<UIFont>();
    // A NaN, infinite, zero or negative size falls back to labelFontSize, so systemFontOfSize(-3)
    // gives 17 points; a non-finite weight becomes regular.
    font->pointSize_ = std::isfinite(size) && size > 0 ? size : labelFontSize;
    font->weight_ = std::isfinite(weight) ? weight : UIFontWeightRegular;
    return font;
}

Ref<UIFont> UIFont::boldSystemFontOfSizeImpl(CGFloat size) {
    return systemFontOfSizeWeightImpl(size, UIFontWeightBold);
}

int UIFont::weightClass() const {
    // The named weights, lightest first, against the weight classes 100 to 900.
    static constexpr std::array<UIFontWeight, 9> named = {
        UIFontWeightUltraLight, UIFontWeightThin,   UIFontWeightLight,
        UIFontWeightRegular,    UIFontWeightMedium, UIFontWeightSemibold,
        UIFontWeightBold,       UIFontWeightHeavy,  UIFontWeightBlack,
    };
    // Strict less-than keeps the earlier, lighter entry on a tie; weight 0.25 is 0.02 from Medium
    // and 0.05 from Semibold, so nearest ends at index 4 and the class is 500.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < named.size(); ++i) {
        if (std::abs(weight_ - named[i]) < std::abs(weight_ - named[nearest])) {
            nearest = i;
        }
    }
    return 100 * static_cast<int>(nearest + 1);
}

bool UIFont::isEqualImpl(NSObject* other) const {
    auto font = objc::cast<UIFont>(other);
    return font && font->pointSize_ == pointSize_ && font->weight_ == weight_;
}

std::size_t UIFont::hashImpl() const {
    // Shifting the weight's hash keeps equal size and weight hashes from cancelling to zero in the
    // xor.
    return std::hash<double>{}(pointSize_) ^ (std::hash<double>{}(weight_) << 1);
}
