#include "platform/uikit/render/ContentPainter.h"

#include "platform/objc/Runtime.h"
#include "platform/uikit/UIColor.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace lumin::uikit {
namespace {

// Filled as libraries load (possibly on several threads), read by renders on
// the main thread.
class PainterTable {
public:
    static PainterTable& shared() {
        static PainterTable table;
        return table;
    }

    void set(Class cls, ContentPainter painter) {
        std::lock_guard lock(mutex_);
        painters_[cls] = painter;
    }

    ContentPainter find(Class cls) {
        std::lock_guard lock(mutex_);
        for (Class c = cls; c; c = class_getSuperclass(c)) {
            if (auto found = painters_.find(c); found != painters_.end()) {
                return found->second;
            }
        }
        return nullptr;
    }

private:
    std::mutex mutex_;
    std::unordered_map<Class, ContentPainter> painters_;
};

double clampUnit(double value) {
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

void setContentPainter(Class cls, ContentPainter painter) {
    PainterTable::shared().set(cls, painter);
}

ContentPainter contentPainterFor(Class cls) {
    return PainterTable::shared().find(cls);
}

std::optional<ColorComponents::Rgba> rgbaOf(const Ref<UIColor>& color) {
    if (!color) {
        return std::nullopt;
    }
    return color->components().rgba(); // none for a pattern-like colour
}

void setSource(cairo_t* cairo, const ColorComponents::Rgba& colour, double alpha) {
    cairo_set_source_rgba(cairo, clampUnit(colour.red), clampUnit(colour.green),
                          clampUnit(colour.blue), clampUnit(colour.alpha) * alpha);
}

} // namespace lumin::uikit
