/*
 * Logs each layoutSubviews and traitCollectionDidChange: a RecordingView receives, tagged with its
 * label, into one of two process-wide logs, then runs the view's optional hook and only then
 * forwards the message to UIView's implementation. The logs are function-local statics built on
 * first use; nothing here clears them, so tests empty them themselves.
 */
#include "RecordingView.h"

#include "platform/objc/Message.h"

namespace lumin::uikit_test {

std::vector<std::string>& layouts() {
    static std::vector<std::string> log;
    return log;
}

std::vector<TraitChange>& traitChanges() {
    static std::vector<TraitChange> log;
    return log;
}

LUMIN_IMPLEMENT_CLASS_NAMED(RecordingView, "TestRecordingView", LayoutSubviews,
                            TraitCollectionDidChange)

Ref<RecordingView> RecordingView::make(std::string label, Borrowed<UIView> parent) {
    Ref<RecordingView> view = objc::make<RecordingView>();
    view->label = std::move(label);
    parent->addSubview(view);
    return view;
}

void RecordingView::layoutSubviewsImpl() {
    layouts().push_back(label);
    // The hook runs after the entry is logged, so this view's entry comes before any layout the
    // hook itself causes.
    if (duringLayout) {
        duringLayout(*this);
    }
    UIView::LayoutSubviews::sendSuper(this);
}

void RecordingView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    traitChanges().push_back({label, Borrowed<UITraitCollection>(previous)->userInterfaceStyle(),
                              traitCollection()->userInterfaceStyle()});
    if (duringTraitChange) {
        duringTraitChange(*this);
    }
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
}

} // namespace lumin::uikit_test
