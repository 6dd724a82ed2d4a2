#include "platform/springboard/MTMaterialView.h"

#include "platform/objc/Message.h"
#include "platform/uikit/CALayer.h"

LUMIN_IMPLEMENT_CLASS(MTMaterialView, MaterialViewWithRecipe, Recipe, SetRecipe,
                      TraitCollectionDidChange)

Ref<MTMaterialView> MTMaterialView::materialViewWithRecipe(MTMaterialRecipe recipe) {
    return MaterialViewWithRecipe::send(staticClass(), recipe);
}
MTMaterialRecipe MTMaterialView::recipe() const {
    return Recipe::send(this);
}
void MTMaterialView::setRecipe(MTMaterialRecipe recipe) {
    SetRecipe::send(this, recipe);
}

MTMaterialView::Look MTMaterialView::defaultLook(MTMaterialRecipe recipe,
                                                 UIUserInterfaceStyle style) {
    using Rgba = lumin::uikit::ColorComponents::Rgba;
    const bool dark = style == UIUserInterfaceStyleDark;
    // Platters round their corners as the phone's do; a widget's header sits
    // inside its platter, whose clip rounds it.
    constexpr CGFloat platterRadius = 13;
    // The platters' blur leaves only broad washes of the wallpaper's colours,
    // as the phone's does. The widget's header lies over its platter's
    // material, already blurred, and only lightens or darkens it.
    constexpr CGFloat platterBlur = 30;
    switch (recipe) {
    case MTMaterialRecipeNotifications:
    case MTMaterialRecipeWidgetHosts:
        return {platterRadius, dark ? Rgba{0.11, 0.11, 0.12, 0.72} : Rgba{0.96, 0.96, 0.97, 0.72},
                platterBlur};
    case MTMaterialRecipeWidgetHeader:
        return {0, dark ? Rgba{0.2, 0.2, 0.21, 0.3} : Rgba{1, 1, 1, 0.3}, 0};
    case MTMaterialRecipeControls:
        return {platterRadius, dark ? Rgba{0.17, 0.17, 0.18, 0.72} : Rgba{0.9, 0.9, 0.92, 0.72},
                platterBlur};
    default:
        return {};
    }
}

void MTMaterialView::applyBackdrop() {
    const Look look = defaultLook(recipe_, traitCollection()->userInterfaceStyle());
    layer()->setBackdropColor(look.backdrop);
    layer()->setBackdropBlurRadius(look.blurRadius);
}

Ref<MTMaterialView> MTMaterialView::materialViewWithRecipeImpl(MTMaterialRecipe recipe) {
    auto view = objc::cast<MTMaterialView>(objc::alloc<MTMaterialView>()->init());
    view->setRecipe(recipe);
    return view;
}

void MTMaterialView::setRecipeImpl(MTMaterialRecipe recipe) {
    recipe_ = recipe;
    layer()->setCornerRadius(defaultLook(recipe, UIUserInterfaceStyleUnspecified).cornerRadius);
    applyBackdrop();
}

void MTMaterialView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    applyBackdrop();
}
