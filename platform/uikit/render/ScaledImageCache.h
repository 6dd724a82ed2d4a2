#pragma once

#include "platform/graphics/CGImage.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/render/CairoHandles.h"

#include <vector>

namespace lumin::uikit {

// Patches of resampled images kept for the next render. Only large patches
// are kept: resampling a wallpaper costs tens of milliseconds, an icon little,
// and a page of a thousand icons would hold far more memory than it saves.
class ScaledImageCache {
public:
    // Where an image lands: its device rectangle and the patch drawn of it.
    struct Placement {
        double left, top, right, bottom;
        int patchLeft, patchTop, patchRight, patchBottom;
        friend bool operator==(const Placement&, const Placement&) = default;
    };

    static constexpr long smallestKeptPixels = 512 * 512;

    // The kept patch of the image at the placement, or none; found patches are
    // kept for the render after this one too.
    cairo_surface_t* find(const CGImage* image, const Placement& placement) {
        for (Entry& entry : entries_) {
            if (entry.image.get() == image && entry.placement == placement) {
                entry.used = true;
                return entry.patch.get();
            }
        }
        return nullptr;
    }

    // Keeps a patch just drawn when it is large enough to be worth it.
    void keep(Ref<CGImage> image, const Placement& placement, Surface& patch) {
        const long pixels = static_cast<long>(placement.patchRight - placement.patchLeft) *
                            (placement.patchBottom - placement.patchTop);
        if (pixels >= smallestKeptPixels) {
            // Shared: the painter still draws it, the entry keeps it.
            cairo_surface_reference(patch.get());
            entries_.push_back({std::move(image), placement, Surface(patch.get()), true});
        }
    }

    // At the end of a render: what it did not draw is dropped.
    void dropUnused() {
        std::erase_if(entries_, [](const Entry& entry) { return !entry.used; });
        for (Entry& entry : entries_) {
            entry.used = false;
        }
    }

private:
    struct Entry {
        Ref<CGImage> image; // held, so no other image takes its address
        Placement placement;
        Surface patch;
        bool used;
    };
    std::vector<Entry> entries_;
};

} // namespace lumin::uikit
