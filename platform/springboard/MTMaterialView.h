#pragma once

#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

// Which frosted material a view shows; each platter kind has its own.
using MTMaterialRecipe = long;
inline constexpr MTMaterialRecipe MTMaterialRecipeNone = 0;
inline constexpr MTMaterialRecipe MTMaterialRecipeNotifications = 1;
inline constexpr MTMaterialRecipe MTMaterialRecipeWidgetHosts = 2;
inline constexpr MTMaterialRecipe MTMaterialRecipeWidgetHeader = 3;
inline constexpr MTMaterialRecipe MTMaterialRecipeControls = 4;

// The frosted backdrop behind a platter's content. The material itself is
// drawn by the renderer from its recipe and the view's interface style; a
// background colour set on the view lies over it, which is how a platter
// gets tinted.
class MTMaterialView : public UIView {
public:
    static Class staticClass();

    // A material view with the recipe, made with alloc and an initialiser.
    static Ref<MTMaterialView> materialViewWithRecipe(MTMaterialRecipe recipe);

    MTMaterialRecipe recipe() const;
    void setRecipe(MTMaterialRecipe recipe);

private:
    MTMaterialRecipe recipe_ = MTMaterialRecipeNone;

    static Ref<MTMaterialView> materialViewWithRecipeImpl(MTMaterialRecipe recipe);
    MTMaterialRecipe recipeImpl() const { return recipe_; }
    void setRecipeImpl(MTMaterialRecipe recipe) { recipe_ = recipe; }
};
