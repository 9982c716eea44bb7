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
#include <sys/resource.h>

#include <filesystem>
#include <sstream>

#include "korvo/driver.h"
#include "synthetic_drume.h"

namespace {

namespace fs = std::filesystem;

const std::string& Drume() {
  static const std::string dir = vantor::bench::MakeSyntheticDrume(
      fs::temp_directory_path() / "vantor_bench_domain" / "synthetic", vantor::bench::DrumeSize{});
  return dir;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void RunDomain(benchmark::State& state, const std::string& command, int schema) {
  const std::string& drume = Drume();
  const fs::path out = fs::temp_directory_path() / "vantor_bench_domain" / "out";
  vantor::run::Options options = {{"modelName", vantor::bench::SchemaName(schema)},
                                  {"modelType", std::string("entity")},
                                  {"persistenceFramework", std::string("pg")}};
  size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    std::ostringstream notices;
    written = vantor::korvo::Generate(drume, out.string(), command, options, notices).size();
  }
  state.counters["files"] = static_cast<double>(written);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  fs::remove_all(out);
}

void BM_GenDomainPg(benchmark::State& state) {
  RunDomain(state, "domain", static_cast<int>(state.range(0)));
}
void BM_ReadOnly(benchmark::State& state) { RunDomain(state, "read-only", 1); }

BENCHMARK(BM_GenDomainPg)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenDomainPg)->Arg(1999)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
