// `gen domain --pf pg` over a synthetic folder of 2,000 schemas: the run reads the whole folder,
// then writes and formats one entity with its go-pg model, repository and factory function.
// BM_ReadOnly runs the same driver with a command that registers no generator, so the difference
// between the two is the generation, writing and formatting. Each benchmark reports the process's
// peak resident memory so far (run one benchmark per process to read it for that benchmark).
//
// The argument picks the entity: schema N nests schema N-1 as its "parent", so its flattened
// members (one Update case each) grow with N. Schema 1 is a typical entity; schema 1999 nests a
// 2,000-deep chain and its entity file alone is about 70 MB.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "driver_run.h"
#include "synthetic_drume.h"

namespace {

namespace fs = std::filesystem;

const std::string& Drume() {
  static const std::string dir = vantor::bench::MakeSyntheticDrume(
      fs::temp_directory_path() / "vantor_bench_domain" / "synthetic", vantor::bench::DrumeSize{});
  return dir;
}

void RunDomain(benchmark::State& state, const std::string& command, int schema) {
  vantor::bench::RunGo(state, Drume(), fs::temp_directory_path() / "vantor_bench_domain" / "out",
                       command,
                       {{"modelName", vantor::bench::SchemaName(schema)},
                        {"modelType", std::string("entity")},
                        {"persistenceFramework", std::string("pg")}});
}

void BM_GenDomainPg(benchmark::State& state) {
  RunDomain(state, "domain", static_cast<int>(state.range(0)));
}
void BM_ReadOnly(benchmark::State& state) { RunDomain(state, "read-only", 1); }

BENCHMARK(BM_GenDomainPg)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenDomainPg)->Arg(1999)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
