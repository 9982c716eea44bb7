// RunDSL over synthetic description folders with and without HTTP API files (one per service,
// every method exposed): the cost the HTTP reader and the derivation of parameters, bodies and
// responses add to a run. Args: schemas, services (10 methods each), HTTP API files (0 or 1).
// Every derived body is a deep copy of the schemas its payload or result reaches, and a synthetic
// schema reaches all lower-numbered ones, so the copies grow with the square of the size: larger
// folders than these take gigabytes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "dsl/engine/engine.h"
#include "dsl/expr/http.h"
#include "dsl/expr/root.h"
#include "dsl/parser/register.h"
#include "synthetic_drume.h"

namespace {

void BM_RunDSLWithHTTP(benchmark::State& state) {
  vantor::bench::DrumeSize size{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                10, state.range(2) != 0};
  auto dir =
      std::filesystem::temp_directory_path() /
      ("vantor_bench_http_" + std::to_string(size.schemas) + "_" + std::to_string(state.range(2)));
  std::string folder = vantor::bench::MakeSyntheticDrume(dir, size);
  size_t records = 0, endpoints = 0;
  for (auto _ : state) {
    vantor::dsl::expr::RootExpr root;
    vantor::dsl::DslContext ctx;
    ctx.RegisterRoot(&root);
    vantor::dsl::parser::RegisterParsers(ctx, &root, folder);
    ctx.RunDSL();
    records = root.arena().size();
    endpoints = 0;
    for (auto* s : root.API->HTTP->Services) endpoints += s->HTTPEndpoints.size();
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["endpoints"] = static_cast<double>(endpoints);
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_RunDSLWithHTTP)
    ->Args({250, 25, 0})
    ->Args({250, 25, 1})
    ->Args({500, 50, 0})
    ->Args({500, 50, 1})
    ->Args({1000, 100, 0})
    ->Args({1000, 100, 1})
    ->Args({2000, 200, 0})
    ->Args({2000, 200, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
