#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/DeviceModel.h"
#include "platform/uikit/UITraitCollection.h"

#include <atomic>
#include <cstddef>
#include <vector>

class UIWindow;

// The process's display: its scale, its size in points and its interface
// style, which every view without an override of its own follows through its
// tree. There is one, the main screen, made on first use and never destroyed.
//
// The host sets the display up through the C++ setters below, on the main
// thread (another thread aborts). The platform's messages read it from
// anywhere.
//
// Switching the display's style updates, on the spot, every window on the
// screen and the view tree it holds: each view whose style changes with it is
// sent `traitCollectionDidChange:` with its previous collection, parents
// before children; a view that keeps its own override, and everything under
// it, hears nothing. The screen holds its windows weakly (a window joins the
// screen when it is made on the main thread). A view outside every window
// takes the display's style when it is made and follows it again once it is
// put into a window.
class UIScreen : public NSObject {
    LUMIN_OBJECT(UIScreen, NSObject)
public:
    static Ref<UIScreen> mainScreen();

    // Points to pixels; 3 unless the host says otherwise.
    CGFloat scale() const;
    // The display in points, at the origin; a 375 × 812 phone unless the
    // host says otherwise.
    CGRect bounds() const;
    // The display's own traits: what a root view without an override has.
    Ref<UITraitCollection> traitCollection() const;

    // The phone the display stands for (the iPhone 11 Pro unless the host
    // says otherwise): what the lock screen's geometry follows.
    const lumin::uikit::DeviceModel& device() const { return device_; }

    // ---- host settings: C++ only, main thread -------------------------------
    // The phone's size, scale and kind at once.
    void setDevice(const lumin::uikit::DeviceModel& device);
    void setDisplayScale(CGFloat scale);
    void setDisplaySize(CGSize size);
    UIUserInterfaceStyle displayUserInterfaceStyle() const {
        return style_.load(std::memory_order_relaxed);
    }
    // Light unless the host says otherwise.
    void setDisplayUserInterfaceStyle(UIUserInterfaceStyle style);

    // The main screen without a message, for constructors (which may send
    // none).
    static UIScreen& shared();

private:
    friend class UIWindow;

    // Called by every window's constructor. Windows made off the main thread
    // (the stand-in for none is the only one ever made there) do not join.
    void addWindow(UIWindow* window);

    lumin::uikit::DeviceModel device_ = lumin::uikit::defaultDeviceModel;
    CGFloat scale_ = device_.scale;
    CGSize size_ = device_.size;
    // Atomic because a view constructor off the main thread reads it too.
    std::atomic<UIUserInterfaceStyle> style_{UIUserInterfaceStyleLight};

    // Main thread only. Windows that have gone are dropped whenever one is
    // added and at every switch.
    std::vector<WeakRef<UIWindow>> windows_;

    static Ref<UIScreen> mainScreenImpl();
    CGFloat scaleImpl() const { return scale_; }
    CGRect boundsImpl() const { return CGRect{CGPointZero, size_}; }
    Ref<UITraitCollection> traitCollectionImpl() const;

public:
    // Its messages and named fields.
    using MainScreen = objc::ClassMessage<"mainScreen", &UIScreen::mainScreenImpl>;
    using Scale = objc::Message<"scale", &UIScreen::scaleImpl>;
    using Bounds = objc::Message<"bounds", &UIScreen::boundsImpl>;
    using TraitCollection = objc::Message<"traitCollection", &UIScreen::traitCollectionImpl>;
};
