/*
 * Serves a package page that has no code of its own: setPage records the bundle and plist name,
 * and the rows load from that name on first request.
 */
#include "apps/settings/PackageListController.h"

#include "platform/foundation/NSString.h"

LUMIN_IMPLEMENT_CLASS(PackageListController, Specifiers, Bundle)

PackageListController::PackageListController() = default;
PackageListController::~PackageListController() = default;

void PackageListController::setPage(Ref<NSBundle> bundle, std::string name) {
    pageBundle_ = std::move(bundle);
    pageName_ = std::move(name);
}

Ref<NSArray> PackageListController::specifiersImpl() {
    // Loaded once and kept; a null result would be loaded again on the next call.
    if (!specifiersField()) {
        setSpecifiersField(loadSpecifiersFromPlistName(NSString::from(pageName_), this));
    }
    return specifiersField();
}
