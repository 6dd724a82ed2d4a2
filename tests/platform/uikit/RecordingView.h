#pragma once

#include "platform/objc/Message.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <string>
#include <vector>

namespace lumin::uikit_test {

// What the recording views heard, in order, across the test's process.
struct TraitChange {
    std::string label;
    UIUserInterfaceStyle previous;
    UIUserInterfaceStyle current;
    friend bool operator==(const TraitChange&, const TraitChange&) = default;
};
std::vector<std::string>& layouts();
std::vector<TraitChange>& traitChanges();

// A view subclass that overrides `layoutSubviews` and
// `traitCollectionDidChange:` to record them under its label, then reaches
// the superclass's implementation as an override should.
class RecordingView : public UIView {
    LUMIN_OBJECT(RecordingView, UIView)
public:
    // A labelled view, added to `parent` when there is one.
    static Ref<RecordingView> make(std::string label, Borrowed<UIView> parent = nullptr);

    std::string label;
    // Extra work done inside the recorded layout or trait change.
    std::function<void(RecordingView&)> duringLayout;
    std::function<void(RecordingView&)> duringTraitChange;

private:
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);

public:
    // Its messages and named fields.
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &RecordingView::layoutSubviewsImpl>;
    using TraitCollectionDidChange = objc::Override<UIView::TraitCollectionDidChange,
                                                    &RecordingView::traitCollectionDidChangeImpl>;
};

} // namespace lumin::uikit_test
