// `--check` against a plain generation of the same Go project, over the synthetic folder of 2,000
// schemas and 200 services with their HTTP API files. The project is the skeleton, one entity
// with its go-pg files and two value objects: four runs, each reading the whole folder. (The
// synthetic services' payloads repeat member names, which the service generator refuses.)
//
// BM_Plain writes the project into a fresh folder each iteration (what a first generation
// costs); BM_Check runs the same four commands with --check over a folder generated once, so each
// run also loads the manifest and every base and compares them with the new generation. The
// ratio of the two is the cost of a drift check in CI.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "codegen/regeneration.h"
#include "go_service/commands.h"
#include "run/run.h"
#include "synthetic_drume.h"

namespace {

namespace fs = std::filesystem;
using vantor::run::Options;

const fs::path& BenchDir() {
  static const fs::path dir = fs::temp_directory_path() / "vantor_bench_regeneration";
  return dir;
}

const std::string& Drume() {
  static const std::string dir = [] {
    vantor::bench::DrumeSize size;
    size.http_api = true;
    return vantor::bench::MakeSyntheticDrume(BenchDir() / "synthetic", size);
  }();
  return dir;
}

struct Step {
  const char* command;
  Options options;
};

const std::vector<Step>& Project() {
  static const std::vector<Step> steps = {
      {"go-project",
       {{"webFramework", std::string("beego")},
        {"persistenceFramework", std::string("pg")},
        {"momFramework", std::string("sarama")},
        {"deployWay", std::string("k8s")}}},
      {"domain",
       {{"modelName", vantor::bench::SchemaName(1)},
        {"modelType", std::string("entity")},
        {"persistenceFramework", std::string("pg")}}},
      {"domain",
       {{"modelName", vantor::bench::SchemaName(2)}, {"modelType", std::string("valueObject")}}},
      {"domain",
       {{"modelName", vantor::bench::SchemaName(3)}, {"modelType", std::string("valueObject")}}},
  };
  return steps;
}

// Runs the project's commands into `out` as `modes` asks; returns the files written or listed.
size_t RunProject(const fs::path& out, const vantor::codegen::Regeneration& modes) {
  size_t files = 0;
  for (const Step& step : Project()) {
    vantor::codegen::Regeneration regen = modes;
    std::ostringstream notices;
    files += vantor::run::GenerateFromTable(vantor::go_service::Commands(), Drume(), out.string(),
                                            step.command, step.options, notices, &regen)
                 .size();
    files += regen.outcomes.size() * !regen.Writes();
  }
  return files;
}

void BM_Plain(benchmark::State& state) {
  const fs::path out = BenchDir() / "plain";
  size_t files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    files = RunProject(out, {});
  }
  state.counters["files"] = static_cast<double>(files);
}

void BM_Check(benchmark::State& state) {
  const fs::path out = BenchDir() / "checked";
  fs::remove_all(out);
  RunProject(out, {});
  vantor::codegen::Regeneration check;
  check.check = true;
  size_t listed = 0;
  for (auto _ : state) listed = RunProject(out, check);
  // Nothing drifted: a run that listed changes would measure something else.
  if (listed != 0) state.SkipWithError("the check found changes in a folder it just generated");
}

BENCHMARK(BM_Plain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
