#pragma once

#include "platform/foundation/NSBundle.h"
#include "platform/objc/Message.h"
#include "platform/preferences/PSListController.h"

#include <string>

// The page of a package that brings no code for it: a plain list controller
// whose rows come from a page description in a folder of the device (a
// bundle without an executable, whose page is "Root", or the preference
// loader's own folder, for an entry file that carries its page). Nothing
// but where the description is differs from PSListController.
class PackageListController : public PSListController {
    LUMIN_OBJECT(PackageListController, PSListController)
public:
    PackageListController();

    // The bundle to look the description up in, and its name without
    // ".plist". Set before the view loads.
    void setPage(Ref<NSBundle> bundle, std::string name);

protected:
    ~PackageListController() override;

private:
    Ref<NSBundle> pageBundle_;
    std::string pageName_;

    Ref<NSArray> specifiersImpl();
    Ref<NSBundle> bundleImpl() const { return pageBundle_; }

public:
    using Specifiers =
        objc::Override<PSListController::Specifiers, &PackageListController::specifiersImpl>;
    using Bundle = objc::Override<PSListController::Bundle, &PackageListController::bundleImpl>;
};
