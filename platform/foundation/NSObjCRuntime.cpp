/*
 * Looks the name's UTF-8 text up in the runtime; a nil name answers none.
 */
#include "platform/foundation/NSObjCRuntime.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"

Class NSClassFromString(Borrowed<NSString> name) {
    return name ? objc_getClass(name->utf8().c_str()) : nullptr;
}
