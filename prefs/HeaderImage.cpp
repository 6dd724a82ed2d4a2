/*
 * Reads the row's "image" text and the bundle of the header's runtime class, returns null unless
 * both exist, and otherwise loads the named image from that bundle with no trait collection.
 */
#include "prefs/HeaderImage.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSString.h"
#include "platform/preferences/PSSpecifier.h"
#include "platform/uikit/UIImage.h"

namespace lumin::prefs {

Ref<UIImage> headerImage(const NSObject* header, PSSpecifier* specifier) {
    Ref<NSString> name = specifier ? specifier->textProperty("image") : nullptr;
    Ref<NSBundle> bundle = NSBundle::bundleForClass(object_getClass(header));
    if (!name || !bundle) {
        return nullptr;
    }
    return UIImage::imageNamedInBundle(name, bundle, nullptr);
}

} // namespace lumin::prefs
