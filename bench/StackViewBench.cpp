// A stack view filled with many views and laid out, as a notification with
// thousands of action buttons meets it: the time per view must stay flat as
// the count grows (the reported complexity is linear).

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIStackView.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void fillAndLayOut(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        Ref<UIStackView> stack = UIStackView::stackWithArrangedSubviews(NSArray::from({}));
        stack->setFrame(CGRectMake(0, 0, 1000, 50));
        for (std::size_t i = 0; i < count; ++i) {
            stack->addArrangedSubview(objc::make<UIView>());
        }
        stack->layoutIfNeeded();
        benchmark::DoNotOptimize(stack.get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(fillAndLayOut)->RangeMultiplier(3)->Range(1000, 27000)->Complexity();

} // namespace

BENCHMARK_MAIN();
