// `gen akka-domain` over the synthetic folder of 2,000 schemas: the run reads the whole folder,
// then writes one Scala domain model. BM_AkkaReadOnly runs the same driver with a command that
// registers no generator, so the difference between the two is the generation and writing. Each
// benchmark reports the process's peak resident memory so far (run one benchmark per process to
// read it for that benchmark alone).
//
// The argument picks the schema: schema N nests schema N-1 as its "parent"; the Scala model names
// nested schemas rather than flattening them, so its size does not grow with N.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "driver_run.h"
#include "synthetic_drume.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchDir() { return fs::temp_directory_path() / "vantor_bench_akka_domain"; }

const std::string& Drume() {
  static const std::string dir =
      vantor::bench::MakeSyntheticDrume(BenchDir() / "synthetic", vantor::bench::DrumeSize{});
  return dir;
}

void RunScala(benchmark::State& state, const std::string& command, int schema) {
  vantor::bench::RunScala(state, Drume(), BenchDir() / "out", command,
                          {{"modelName", vantor::bench::SchemaName(schema)},
                           {"modelType", std::string("anemicDomainModel")}});
}

void BM_GenAkkaDomain(benchmark::State& state) {
  RunScala(state, "domain", static_cast<int>(state.range(0)));
}
void BM_AkkaReadOnly(benchmark::State& state) { RunScala(state, "read-only", 1); }

BENCHMARK(BM_GenAkkaDomain)->Arg(1)->Arg(1999)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AkkaReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
