#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

enum UIImpactFeedbackStyle : long {
    UIImpactFeedbackStyleLight = 0,
    UIImpactFeedbackStyleMedium = 1,
    UIImpactFeedbackStyleHeavy = 2,
    UIImpactFeedbackStyleSoft = 3,
    UIImpactFeedbackStyleRigid = 4,
};

// Plays a haptic impact of its style. With no motor here, every impact is
// noted in `lumin::uikit::HapticLog::main()` with its style and intensity;
// main thread only, like the log.
class UIImpactFeedbackGenerator : public NSObject {
    LUMIN_OBJECT(UIImpactFeedbackGenerator, NSObject)
public:
    // Made with alloc and `initWithStyle:`; `init` (or `objc::make`) gives
    // a medium one.
    Ref<NSObject> initWithStyle(UIImpactFeedbackStyle style);
    UIImpactFeedbackStyle style() const;

    // Readies the motor on the phone; nothing to ready here.
    void prepare();
    // At full intensity.
    void impactOccurred();
    // An intensity outside 0…1 is brought inside it.
    void impactOccurredWithIntensity(CGFloat intensity);

private:
    UIImpactFeedbackStyle style_ = UIImpactFeedbackStyleMedium;

    Ref<NSObject> initWithStyleImpl(UIImpactFeedbackStyle style);
    UIImpactFeedbackStyle styleImpl() const { return style_; }
    void prepareImpl() {}
    void impactOccurredImpl();
    void impactOccurredWithIntensityImpl(CGFloat intensity);

public:
    // Its messages and named fields.
    using InitWithStyle =
        objc::Message<"initWithStyle:", &UIImpactFeedbackGenerator::initWithStyleImpl>;
    using Style = objc::Message<"style", &UIImpactFeedbackGenerator::styleImpl>;
    using Prepare = objc::Message<"prepare", &UIImpactFeedbackGenerator::prepareImpl>;
    using ImpactOccurred =
        objc::Message<"impactOccurred", &UIImpactFeedbackGenerator::impactOccurredImpl>;
    using ImpactOccurredWithIntensity =
        objc::Message<"impactOccurredWithIntensity:",
                      &UIImpactFeedbackGenerator::impactOccurredWithIntensityImpl>;
};
