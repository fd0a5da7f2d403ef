// Parsing a JSON object of 100,000 keys as the value tree holds it, in ascending, descending and
// shuffled key order, and the same object as the edit of a folder file's one entry (a hostile
// ".vantrel"). The work should not depend on the order of the keys.
#include "records/json/value.hpp"
#include "store/folder_file.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kKeys = 100'000;

enum class Order { ascending, descending, shuffled };

std::string object_text(Order order) {
    std::vector<int> numbers(kKeys);
    for (int i = 0; i < kKeys; ++i) numbers[i] = i;
    if (order == Order::descending) std::ranges::reverse(numbers);
    if (order == Order::shuffled) std::ranges::shuffle(numbers, std::mt19937(1));
    std::string text = "{";
    for (int n : numbers) text += fmt::format("{}\"key{:06}\": {}", text.size() > 1 ? "," : "", n, n);
    return text + "}";
}

void BM_ParseObject(benchmark::State& state) {
    const std::string text = object_text(static_cast<Order>(state.range(0)));
    for (auto _ : state) {
        auto value = vantrel_core::json::parse(text);
        if (!value || value->members().size() != kKeys) state.SkipWithError("the object didn't parse");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseObject)->ArgName("order")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_FolderFileWithADescendingEdit(benchmark::State& state) {
    const std::string text = "{\"vantrel\": 1, \"photos\": {\"b.jpg\": {\"fingerprint\": \"f\", \"updated_at\": 1, "
                             "\"edit\": " + object_text(Order::descending) + "}}}";
    for (auto _ : state) {
        auto file = vantrel_store::folder_file::parse(text);
        if (!file) state.SkipWithError("the folder file didn't parse");
        benchmark::DoNotOptimize(file);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_FolderFileWithADescendingEdit)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
