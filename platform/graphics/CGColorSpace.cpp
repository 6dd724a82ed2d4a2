/*
 * Makes colour spaces that carry only a colour model and maps that model back to the platform's
 * model numbers. Each call of withModel makes a new object, which the two create functions return.
 */
#include "platform/graphics/CGColorSpace.h"

#include "platform/objc/Message.h"

LUMIN_IMPLEMENT_CLASS(CGColorSpace)

Ref<CGColorSpace> CGColorSpace::withModel(lumin::graphics::ColourModel model) {
    auto space = objc::make<CGColorSpace>();
    space->colourModel_ = model;
    return space;
}

Ref<CGColorSpace> CGColorSpaceCreateDeviceRGB() {
    return CGColorSpace::withModel(lumin::graphics::ColourModel::rgb);
}

Ref<CGColorSpace> CGColorSpaceCreateDeviceGray() {
    return CGColorSpace::withModel(lumin::graphics::ColourModel::grey);
}

CGColorSpaceModel CGColorSpaceGetModel(Borrowed<CGColorSpace> space) {
    if (!space) {
        return kCGColorSpaceModelUnknown;
    }
    switch (space->colourModel()) {
    case lumin::graphics::ColourModel::rgb:
        return kCGColorSpaceModelRGB;
    case lumin::graphics::ColourModel::grey:
        return kCGColorSpaceModelMonochrome;
    case lumin::graphics::ColourModel::indexed:
        return kCGColorSpaceModelIndexed;
    }
    // Reached only when the model holds a value outside the three enumerators the switch names.
    return kCGColorSpaceModelUnknown;
}
