#include "platform/springboard/CSQuickActionsButton.h"

#include "platform/objc/Message.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"

LUMIN_IMPLEMENT_CLASS(CSQuickActionsButton)

CSQuickActionsButton::~CSQuickActionsButton() = default;

Ref<CSQuickActionsButton> CSQuickActionsButton::make(CSGlyphView::Glyph glyph) {
    auto button = objc::make<CSQuickActionsButton>();
    button->setFrame(CGRectMake(0, 0, side, side));
    button->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    button->layer()->setCornerRadius(side / 2);
    button->glyphView_ = CSGlyphView::make(glyph);
    const CGSize size = CSGlyphView::naturalSize(glyph);
    button->glyphView_->setFrame(
        CGRectMake((side - size.width) / 2, (side - size.height) / 2, size.width, size.height));
    button->addSubview(button->glyphView_);
    return button;
}
