// RunDSL (reading, prepare and finalize passes) over the extreme shapes of synthetic_shapes.h,
// each at a quarter, half, one and two times its base size: BM_Shape/<shape>/<n>. Every benchmark
// reports the model's records and the memory it took: peak_rss_MiB is the process's peak so far
// and model_MiB that peak less the resident memory before the first run, so run one benchmark per
// process (bench/reader_shapes.sh does, and prints the doubling ratios).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dsl/engine/engine.h"
#include "dsl/expr/root.h"
#include "dsl/parser/register.h"
#include "run/large_stack.h"
#include "synthetic_shapes.h"

namespace {

// The resident memory now, in MiB.
double RssMiB() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void RunShape(benchmark::State& state, const std::string& shape, int n) {
  auto dir = std::filesystem::temp_directory_path() /
             ("vantor_bench_shape_" + shape + "_" + std::to_string(n));
  std::string folder = vantor::bench::MakeShape(dir, shape, n);
  const double before = RssMiB();
  size_t records = 0;
  for (auto _ : state) {
    // As a generation run does: the model's copies recurse along nesting chains.
    vantor::run::RunOnLargeStack([&] {
      vantor::dsl::expr::RootExpr root;
      vantor::dsl::DslContext ctx;
      ctx.RegisterRoot(&root);
      vantor::dsl::parser::RegisterParsers(ctx, &root, folder);
      ctx.RunDSL();
      records = root.arena().size();
      benchmark::DoNotOptimize(root.Schemas.data());
    });
  }
  state.counters["records"] = static_cast<double>(records);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  state.counters["model_MiB"] = PeakRssMiB() - before;
  std::filesystem::remove_all(dir);
}

struct Shape {
  const char* name;
  int base;  // where the reader was seconds per run before it grew linearly
};
constexpr Shape kShapes[] = {
    {"chain", 4000}, {"combines", 2000}, {"fan", 2000},   {"wildcards", 4000},
    {"query", 4000}, {"wide", 100000},   {"refs", 40000},
};

const bool registered = [] {
  for (const Shape& s : kShapes) {
    for (int n : {s.base / 4, s.base / 2, s.base, 2 * s.base}) {
      std::string name = std::string("BM_Shape/") + s.name + "/" + std::to_string(n);
      benchmark::RegisterBenchmark(name.c_str(), RunShape, std::string(s.name), n)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->MeasureProcessCPUTime()
          ->UseRealTime();
    }
  }
  return true;
}();

}  // namespace
