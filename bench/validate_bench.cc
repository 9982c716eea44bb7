// `vantor validate` against a generation run over the synthetic folder of 2,000 schemas. Validate
// reads the folder with a report, parsing files on helper threads meanwhile, and runs the checks
// across files; the generation run reads it on one thread and writes one Scala domain model
// (`gen akka-domain`). Each benchmark reports the process's peak resident memory so far (run one
// benchmark per process to read it for that benchmark alone). On a noisy machine compare them
// interleaved: --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "driver_run.h"
#include "synthetic_drume.h"
#include "validate/validate.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchDir() { return fs::temp_directory_path() / "vantor_bench_validate"; }

const std::string& Drume() {
  static const std::string dir =
      vantor::bench::MakeSyntheticDrume(BenchDir() / "synthetic", vantor::bench::DrumeSize{});
  return dir;
}

void BM_Validate(benchmark::State& state) {
  const std::string& drume = Drume();  // made before the clock runs
  size_t problems = 0;
  for (auto _ : state) {
    problems = vantor::validate::Validate(drume).diagnostics.size();
  }
  state.counters["problems"] = static_cast<double>(problems);
  state.counters["peak_rss_MiB"] = vantor::bench::PeakRssMiB();
}

void BM_GenAkkaDomain(benchmark::State& state) {
  vantor::bench::RunScala(state, Drume(), BenchDir() / "out", "domain",
                          {{"modelName", vantor::bench::SchemaName(1)},
                           {"modelType", std::string("anemicDomainModel")}});
}

// `gen domain` (a Go entity with go-pg) of the same schema, the Go family's typical run.
void BM_GenGoDomain(benchmark::State& state) {
  vantor::bench::RunGo(state, Drume(), BenchDir() / "out", "domain",
                       {{"modelName", vantor::bench::SchemaName(1)},
                        {"modelType", std::string("entity")},
                        {"persistenceFramework", std::string("pg")}});
}

BENCHMARK(BM_Validate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenAkkaDomain)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenGoDomain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
