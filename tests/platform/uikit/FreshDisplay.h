#pragma once

// Every test of a program that includes this starts on the display the
// program started with (its phone, scale and interface style). The display
// is the process's one screen, so a test that switches it would otherwise
// leave it switched for the tests after it when the program runs whole
// rather than a test a process.

#include "platform/uikit/DeviceModel.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITraitCollection.h"

#include <gtest/gtest.h>
#include <optional>

namespace lumin::uikit_test {

class FreshDisplay : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        UIScreen& screen = UIScreen::shared();
        // Read before the first test, which has changed nothing yet: the
        // runtime is not ready while static objects are made.
        if (!first_) {
            first_ = Display{screen.device(), screen.displayUserInterfaceStyle()};
        }
        screen.setDevice(first_->device);
        screen.setDisplayUserInterfaceStyle(first_->style);
    }

private:
    struct Display {
        lumin::uikit::DeviceModel device;
        UIUserInterfaceStyle style;
    };
    std::optional<Display> first_;
};

// One listener a program, however many files include this; GoogleTest owns
// its listeners and deletes them at exit.
inline const bool freshDisplayBeforeEachTest = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshDisplay);
    return true;
}();

} // namespace lumin::uikit_test
