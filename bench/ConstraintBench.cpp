// Many views placed by constraints in one container: activating, laying out,
// resizing the container and deactivating everything. The time per view must
// stay flat as the count grows (the reported complexity is linear).

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIView.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void pinLayOutAndRelease(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        Ref<UIView> container = objc::make<UIView>();
        container->setFrame(CGRectMake(0, 0, 320, 480));
        std::vector<Ref<NSObject>> constraints;
        constraints.reserve(4 * count);
        for (std::size_t i = 0; i < count; ++i) {
            Ref<UIView> view = objc::make<UIView>();
            view->setTranslatesAutoresizingMaskIntoConstraints(false);
            container->addSubview(view);
            const CGFloat offset = static_cast<CGFloat>(i % 100);
            constraints.push_back(
                view->leadingAnchor()->constraintEqualToAnchor(container->leadingAnchor(), offset));
            constraints.push_back(
                view->trailingAnchor()->constraintEqualToAnchor(container->trailingAnchor()));
            constraints.push_back(
                view->topAnchor()->constraintEqualToAnchor(container->topAnchor(), offset));
            constraints.push_back(view->heightAnchor()->constraintEqualToConstant(10));
        }
        const Ref<NSArray> all = NSArray::from(std::move(constraints));
        NSLayoutConstraint::activateConstraints(all);
        container->layoutIfNeeded();
        container->setFrame(CGRectMake(0, 0, 375, 667));
        container->layoutIfNeeded();
        NSLayoutConstraint::deactivateConstraints(all);
        benchmark::DoNotOptimize(container.get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(pinLayOutAndRelease)->RangeMultiplier(3)->Range(1000, 27000)->Complexity();

} // namespace

BENCHMARK_MAIN();
