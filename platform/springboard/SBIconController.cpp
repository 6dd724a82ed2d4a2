#include "platform/springboard/SBIconController.h"

#include "platform/objc/Message.h"
#include "platform/springboard/SBIconModel.h"

LUMIN_IMPLEMENT_CLASS(SBIconController, SharedInstance, Model)

SBIconController::SBIconController() = default;
SBIconController::~SBIconController() = default;

Ref<SBIconController> SBIconController::sharedInstance() {
    return objc::cast<SBIconController>(SharedInstance::send(staticClass()));
}

Ref<NSObject> SBIconController::model() const {
    return Model::send(this);
}

Ref<SBIconModel> SBIconController::iconModel() const {
    return objc::cast<SBIconModel>(model());
}

Ref<NSObject> SBIconController::sharedInstanceImpl() {
    // Never destroyed: a library may still reach for icons while the
    // process shuts down.
    static SBIconController* const shared = [] {
        Ref<SBIconController> made = objc::make<SBIconController>();
        made->model_ = objc::make<SBIconModel>();
        objc::makeImmortal(made.get());
        return made.leak();
    }();
    return Ref<SBIconController>::retaining(shared);
}

Ref<NSObject> SBIconController::modelImpl() const {
    return model_;
}
