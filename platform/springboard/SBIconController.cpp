#include "platform/springboard/SBIconController.h"

#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/SBIconModel.h"

using objc::sel;
using objc::send;

Class SBIconController::staticClass() {
    static const Class cls = objc::registerClass<SBIconController>(
        "SBIconController", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&SBIconController::sharedInstanceImpl>("sharedInstance")
                .template method<&SBIconController::modelImpl>("model");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(SBIconController)

SBIconController::SBIconController() = default;
SBIconController::~SBIconController() = default;

Ref<SBIconController> SBIconController::sharedInstance() {
    return objc::cast<SBIconController>(
        send<Ref<NSObject>()>(staticClass(), sel<"sharedInstance">()));
}

Ref<NSObject> SBIconController::model() const {
    return send<Ref<NSObject>()>(this, sel<"model">());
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
