#include "platform/uikit/render/UITableViewHeaderFooterView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"

LUMIN_IMPLEMENT_CLASS(UITableViewHeaderFooterView, InitWithFrame, InitWithReuseIdentifier,
                      ReuseIdentifier, ContentView, LayoutSubviews)

UITableViewHeaderFooterView::UITableViewHeaderFooterView() = default;
UITableViewHeaderFooterView::~UITableViewHeaderFooterView() = default;

Ref<NSObject> UITableViewHeaderFooterView::initWithReuseIdentifier(Borrowed<NSString> identifier) {
    return InitWithReuseIdentifier::send(this, identifier.get());
}
Ref<NSString> UITableViewHeaderFooterView::reuseIdentifier() const {
    return ReuseIdentifier::send(this);
}
Ref<UIView> UITableViewHeaderFooterView::contentView() const {
    return ContentView::send(this);
}

Ref<NSObject> UITableViewHeaderFooterView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    contentView_ = objc::cast<UIView>(objc::alloc<UIView>()->initWithFrame(bounds()));
    addSubview(contentView_);
    return self;
}

Ref<NSObject> UITableViewHeaderFooterView::initWithReuseIdentifierImpl(NSString* identifier) {
    Ref<NSObject> self = initWithFrame(CGRectZero);
    reuseIdentifier_ = identifier ? NSString::from(identifier->utf8()) : nullptr;
    return self;
}

Ref<NSString> UITableViewHeaderFooterView::reuseIdentifierImpl() const {
    return reuseIdentifier_;
}

void UITableViewHeaderFooterView::layoutSubviewsImpl() {
    LayoutSubviews::sendSuper(this);
    if (contentView_) {
        contentView_->setFrame(bounds());
    }
}
