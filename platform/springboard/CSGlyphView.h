#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class UIColor;

// One of the small glyphs the lock screen draws around its content: the
// status bar's signal bars, Wi-Fi fan and battery, the padlock under the
// status bar, the torch and camera on the buttons at its foot, and the media
// platter's transport (backward, play, pause, forward) and volume speakers
// (quiet and loud). Drawn
// with paths, in the view's colour, scaled to fill its bounds from the size
// the glyph is designed at (`naturalSize`), so a view of that size draws it
// as the phone does.
//
// Made with `make`; white until told otherwise. Takes no touches: a touch on
// it is a touch on what holds it.
class CSGlyphView : public UIView {
    LUMIN_OBJECT(CSGlyphView, UIView)
public:
    enum class Glyph {
        signal,
        wifi,
        battery,
        padlock,
        torch,
        camera,
        backward,
        play,
        pause,
        forward,
        speakerLow,
        speakerHigh
    };

    static Ref<CSGlyphView> make(Glyph glyph);
    // Points, as the phone draws it.
    static CGSize naturalSize(Glyph glyph);

    Glyph glyph() const { return glyph_; }
    // Changes what it draws (a play button turning to pause); keeps its frame.
    void setGlyph(Glyph glyph) { glyph_ = glyph; }
    const Ref<UIColor>& color() const { return color_; }
    void setColor(Ref<UIColor> color) { color_ = std::move(color); }

protected:
    ~CSGlyphView() override;

private:
    Glyph glyph_ = Glyph::signal;
    Ref<UIColor> color_;
};
