#include "RecordingView.h"

#include "platform/objc/ClassBuilder.h"

namespace uikit_test {

std::vector<std::string>& layouts() {
    static std::vector<std::string> log;
    return log;
}

std::vector<TraitChange>& traitChanges() {
    static std::vector<TraitChange> log;
    return log;
}

Class RecordingView::staticClass() {
    static const Class cls =
        objc::registerClass<RecordingView>("TestRecordingView", UIView::staticClass(), [](auto& c) {
            c.template method<&RecordingView::layoutSubviewsImpl>("layoutSubviews")
                .template method<&RecordingView::traitCollectionDidChangeImpl>(
                    "traitCollectionDidChange:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(RecordingView)

Ref<RecordingView> RecordingView::make(std::string label, Borrowed<UIView> parent) {
    Ref<RecordingView> view = objc::make<RecordingView>();
    view->label = std::move(label);
    parent->addSubview(view);
    return view;
}

void RecordingView::layoutSubviewsImpl() {
    layouts().push_back(label);
    if (duringLayout) {
        duringLayout(*this);
    }
    objc::sendSuper<void()>(this, objc::sel<"layoutSubviews">());
}

void RecordingView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    traitChanges().push_back({label, Borrowed<UITraitCollection>(previous)->userInterfaceStyle(),
                              traitCollection()->userInterfaceStyle()});
    if (duringTraitChange) {
        duringTraitChange(*this);
    }
    objc::sendSuper<void(UITraitCollection*)>(this, objc::sel<"traitCollectionDidChange:">(),
                                              previous);
}

} // namespace uikit_test
