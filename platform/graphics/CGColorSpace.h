#pragma once

#include "platform/graphics/ColourModel.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <cstdint>

// The colour models a colour space can have, with the platform's values.
// Only the three that images here are encoded in are modelled.
enum CGColorSpaceModel : std::int32_t {
    kCGColorSpaceModelUnknown = -1,
    kCGColorSpaceModelMonochrome = 0,
    kCGColorSpaceModelRGB = 1,
    kCGColorSpaceModelIndexed = 5,
};

// A colour space: here only its colour model. Every RGB space is the device's
// sRGB (the platform stand-in does no colour management), so two spaces of
// one model behave alike. Immutable, so safe to share between threads.
class CGColorSpace : public NSObject {
    LUMIN_OBJECT(CGColorSpace, NSObject)
public:
    // A colour space for images encoded in the given model.
    static Ref<CGColorSpace> withModel(lumin::graphics::ColourModel model);

    lumin::graphics::ColourModel colourModel() const { return colourModel_; }

private:
    lumin::graphics::ColourModel colourModel_ = lumin::graphics::ColourModel::rgb;
};

using CGColorSpaceRef = CGColorSpace*;

Ref<CGColorSpace> CGColorSpaceCreateDeviceRGB();
Ref<CGColorSpace> CGColorSpaceCreateDeviceGray();
// The space's model; unknown for none.
CGColorSpaceModel CGColorSpaceGetModel(Borrowed<CGColorSpace> space);
