#include "platform/springboard/MTMaterialView.h"

#include "platform/objc/ClassBuilder.h"

using objc::sel;
using objc::send;

Class MTMaterialView::staticClass() {
    static const Class cls =
        objc::registerClass<MTMaterialView>("MTMaterialView", UIView::staticClass(), [](auto& c) {
            c.template classMethod<&MTMaterialView::materialViewWithRecipeImpl>(
                 "materialViewWithRecipe:")
                .template method<&MTMaterialView::recipeImpl>("recipe")
                .template method<&MTMaterialView::setRecipeImpl>("setRecipe:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(MTMaterialView)

Ref<MTMaterialView> MTMaterialView::materialViewWithRecipe(MTMaterialRecipe recipe) {
    return send<Ref<MTMaterialView>(MTMaterialRecipe)>(staticClass(),
                                                       sel<"materialViewWithRecipe:">(), recipe);
}
MTMaterialRecipe MTMaterialView::recipe() const {
    return send<MTMaterialRecipe()>(this, sel<"recipe">());
}
void MTMaterialView::setRecipe(MTMaterialRecipe recipe) {
    send<void(MTMaterialRecipe)>(this, sel<"setRecipe:">(), recipe);
}

Ref<MTMaterialView> MTMaterialView::materialViewWithRecipeImpl(MTMaterialRecipe recipe) {
    auto view = objc::cast<MTMaterialView>(objc::alloc<MTMaterialView>()->init());
    view->setRecipe(recipe);
    return view;
}
