// RunDSL over synthetic description folders of growing size: reading, preparing and finalizing
// the whole model, as every generation run does. Args: schemas, services (10 methods each).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "dsl/engine/engine.h"
#include "dsl/expr/root.h"
#include "dsl/parser/register.h"
#include "synthetic_drume.h"

namespace {

// Each iteration builds a fresh root and context, so every timed run reads, prepares and finalizes
// the whole model from nothing; the folder is made once, before the loop.
void BM_RunDSL(benchmark::State& state) {
  vantor::bench::DrumeSize size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                10};
  // The path carries the schema count alone, so {2000, 0} and {2000, 200} share one folder path.
  auto dir = std::filesystem::temp_directory_path() /
             ("vantor_bench_drume_" + std::to_string(size.schemas));
  std::string folder = vantor::bench::MakeSyntheticDrume(dir, size);
  size_t records = 0;
  for (auto _ : state) {
    vantor::dsl::expr::RootExpr root;
    vantor::dsl::DslContext ctx;
    ctx.RegisterRoot(&root);
    vantor::dsl::parser::RegisterParsers(ctx, &root, folder);
    ctx.RunDSL();
    // Only the last iteration's count is kept.
    records = root.arena().size();
    benchmark::DoNotOptimize(root.Schemas.data());
  }
  state.counters["records"] = static_cast<double>(records);
  // kIsIterationInvariantRate multiplies by the iterations and divides by the time: 2,000 schemas
  // at 50 ms a run reads as 40,000 schemas/s.
  state.counters["schemas/s"] = benchmark::Counter(static_cast<double>(size.schemas),
                                                   benchmark::Counter::kIsIterationInvariantRate);
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_RunDSL)
    ->Args({2000, 0})  // schemas alone
    ->Args({500, 50})
    ->Args({1000, 100})
    ->Args({2000, 200})
    ->Args({4000, 400})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
