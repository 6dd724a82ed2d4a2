#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/ColorComponents.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIView.h"

#include <optional>

// Which frosted material a view shows; each platter kind has its own.
using MTMaterialRecipe = long;
inline constexpr MTMaterialRecipe MTMaterialRecipeNone = 0;
inline constexpr MTMaterialRecipe MTMaterialRecipeNotifications = 1;
inline constexpr MTMaterialRecipe MTMaterialRecipeWidgetHosts = 2;
inline constexpr MTMaterialRecipe MTMaterialRecipeWidgetHeader = 3;
inline constexpr MTMaterialRecipe MTMaterialRecipeControls = 4;

// The frosted backdrop behind a platter's content.
//
// Its default look comes from its recipe and its interface style: what lies
// behind it blurred (its layer's backdrop blur radius), under a translucent
// light or dark fill (its layer's backdrop), with rounded corners, as
// `defaultLook` gives it. The recipe sets all three; a change of style sets
// the fill again. A background colour set on the view lies over that fill,
// which is how a platter gets tinted; the blur is the renderer's alone and
// changes no colour the views hold.
class MTMaterialView : public UIView {
    LUMIN_OBJECT(MTMaterialView, UIView)
public:
    // What a recipe looks like in a style.
    struct Look {
        CGFloat cornerRadius = 0;
        std::optional<lumin::uikit::ColorComponents::Rgba> backdrop; // none: no fill
        // The Gaussian's standard deviation in points; 0: no blur.
        CGFloat blurRadius = 0;
    };

    // A material view with the recipe, made with alloc and an initialiser.
    static Ref<MTMaterialView> materialViewWithRecipe(MTMaterialRecipe recipe);

    MTMaterialRecipe recipe() const;
    void setRecipe(MTMaterialRecipe recipe);

    // The recipe's look in the style (light for unspecified); none gives no
    // fill, no blur and square corners.
    static Look defaultLook(MTMaterialRecipe recipe, UIUserInterfaceStyle style);

private:
    MTMaterialRecipe recipe_ = MTMaterialRecipeNone;

    // The layer's fill for the recipe in the view's present style.
    void applyBackdrop();

    static Ref<MTMaterialView> materialViewWithRecipeImpl(MTMaterialRecipe recipe);
    MTMaterialRecipe recipeImpl() const { return recipe_; }
    void setRecipeImpl(MTMaterialRecipe recipe);
    void traitCollectionDidChangeImpl(UITraitCollection* previous);

public:
    // Its messages and named fields.
    using MaterialViewWithRecipe =
        objc::ClassMessage<"materialViewWithRecipe:", &MTMaterialView::materialViewWithRecipeImpl>;
    using Recipe = objc::Message<"recipe", &MTMaterialView::recipeImpl>;
    using SetRecipe = objc::Message<"setRecipe:", &MTMaterialView::setRecipeImpl>;
    using TraitCollectionDidChange = objc::Override<UIView::TraitCollectionDidChange,
                                                    &MTMaterialView::traitCollectionDidChangeImpl>;
};
