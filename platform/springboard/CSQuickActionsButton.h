#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/springboard/CSGlyphView.h"
#include "platform/uikit/UIView.h"

// One of the two round buttons at the foot of a Face ID phone's lock screen
// (the torch on the left, the camera on the right): a dark translucent
// circle with its glyph, white, in the middle.
//
// Made with `make`, at its size; the cover sheet places it.
class CSQuickActionsButton : public UIView {
    LUMIN_OBJECT(CSQuickActionsButton, UIView)
public:
    static constexpr CGFloat side = 50;

    static Ref<CSQuickActionsButton> make(CSGlyphView::Glyph glyph);

    const Ref<CSGlyphView>& glyphView() const { return glyphView_; }

protected:
    ~CSQuickActionsButton() override;

private:
    Ref<CSGlyphView> glyphView_;
};
