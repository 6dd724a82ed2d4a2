#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

class SBIconModel;

// SpringBoard's keeper of the home screen's icons. There is one, made on
// first use and never destroyed, reachable from any thread; its model holds
// the icons.
class SBIconController : public NSObject {
    LUMIN_OBJECT(SBIconController, NSObject)
public:
    SBIconController();

    // The one controller (the `sharedInstance` class message).
    static Ref<SBIconController> sharedInstance();

    // Its icon model (an SBIconModel).
    Ref<NSObject> model() const;
    // The same, typed, for hosts.
    Ref<SBIconModel> iconModel() const;

protected:
    ~SBIconController() override;

private:
    Ref<SBIconModel> model_;

    static Ref<NSObject> sharedInstanceImpl();
    Ref<NSObject> modelImpl() const;

public:
    // Its messages and named fields.
    using SharedInstance =
        objc::ClassMessage<"sharedInstance", &SBIconController::sharedInstanceImpl>;
    using Model = objc::Message<"model", &SBIconController::modelImpl>;
};
