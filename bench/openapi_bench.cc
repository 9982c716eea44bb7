// `gen openapi` over synthetic description folders with HTTP API files. Args: schemas, services
// (10 methods each, every one exposed over HTTP). 2,000 schemas with one service reads the same
// schemas but documents ten endpoints: what the folder costs before the document grows with it.
//
// BM_GenOpenAPI times the whole driver (read, model passes, document, YAML, file) and counts the
// definitions and paths of the document it wrote. BM_OpenAPIPhases splits one run the same way
// the driver does it and reports each phase's milliseconds per run:
//   read_ms   RunDSL: reading the folder and the model passes
//   build_ms  NewV2 with fresh definitions
//   defs_ms   the part of build_ms spent defining named types. NewV2 defines a type the first
//             time a path refers to it, so the two cannot be timed apart from outside; instead
//             NewV2 runs again on the same root with the definitions it just filled, which builds
//             the same document (checked) without defining anything, and defs_ms is the
//             difference
//   json_ms   ToJson of the document
//   yaml_ms   ToYAML of that tree
//   free_ms   freeing the text, the tree, the document, the definitions and the model, which the
//             driver does before it returns
// The iteration time is the sum of these phases; the second NewV2 is not in it. What the driver
// spends beyond them is rendering the file through the template engine and writing it.
//
// Each benchmark reports the process's peak resident memory so far: run one benchmark per process
// (--benchmark_filter) to read it for that benchmark alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "driver_run.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/root.h"
#include "dsl/parser/register.h"
#include "openapi/builder.h"
#include "openapi/document.h"
#include "openapi/driver.h"
#include "openapi/yaml.h"
#include "synthetic_drume.h"

namespace {

namespace fs = std::filesystem;
namespace openapi = vantor::openapi;

fs::path BenchDir() { return fs::temp_directory_path() / "vantor_bench_openapi"; }

// One folder per size, made once per process.
const std::string& Drume(int schemas, int services) {
  static std::map<std::pair<int, int>, std::string> made;
  auto [it, fresh] = made.try_emplace({schemas, services});
  if (fresh) {
    it->second = vantor::bench::MakeSyntheticDrume(
        BenchDir() / ("synthetic_" + std::to_string(schemas) + "_" + std::to_string(services)),
        vantor::bench::DrumeSize{schemas, services, 10, true});
  }
  return it->second;
}

// The number of entries directly under the top-level key `section` of a block-style YAML text.
size_t CountEntries(std::istream& yaml, const std::string& section) {
  size_t count = 0;
  bool inside = false;
  for (std::string line; std::getline(yaml, line);) {
    if (line.empty()) continue;
    if (line[0] != ' ') {
      inside = line == section + ":";
    } else if (inside && line.size() > 2 && line[1] == ' ' && line[2] != ' ' && line[2] != '-') {
      ++count;
    }
  }
  return count;
}

void BM_GenOpenAPI(benchmark::State& state) {
  const std::string& drume =
      Drume(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const fs::path out = BenchDir() / "out";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    std::ostringstream notices;
    auto written = vantor::openapi::Generate(drume, out.string(), "openapi",
                                             {{"version", std::string("v2")}}, notices);
    if (written.size() != 1) state.SkipWithError("gen openapi wrote no document");
  }
  const fs::path document = out / "document" / "openapi" / "swagger.yaml";
  std::ifstream definitions(document), paths(document);
  state.counters["definitions"] = static_cast<double>(CountEntries(definitions, "definitions"));
  state.counters["paths"] = static_cast<double>(CountEntries(paths, "paths"));
  state.counters["yaml_MiB"] = static_cast<double>(fs::file_size(document)) / (1024.0 * 1024.0);
  state.counters["peak_rss_MiB"] = vantor::bench::PeakRssMiB();
  fs::remove_all(out);
}

double MillisecondsSince(std::chrono::steady_clock::time_point& start) {
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - start).count();
  start = now;
  return ms;
}

void BM_OpenAPIPhases(benchmark::State& state) {
  const std::string& drume =
      Drume(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  double read_ms = 0, build_ms = 0, rebuild_ms = 0, json_ms = 0, yaml_ms = 0, free_ms = 0;
  size_t definitions_count = 0;
  bool checked = false;
  for (auto _ : state) {
    auto root = std::make_unique<vantor::dsl::expr::RootExpr>();
    auto ctx = std::make_unique<vantor::dsl::DslContext>();
    ctx->RegisterRoot(root.get());
    vantor::dsl::parser::RegisterParsers(*ctx, root.get(), drume);
    auto definitions = std::make_unique<openapi::Definitions>();

    auto start = std::chrono::steady_clock::now();
    ctx->RunDSL();
    const double read = MillisecondsSince(start);
    std::optional<openapi::V2> doc = openapi::NewV2(root.get(), *definitions);
    const double build = MillisecondsSince(start);
    openapi::Json tree = openapi::ToJson(*doc);
    const double json = MillisecondsSince(start);
    std::string yaml = openapi::ToYAML(tree);
    const double to_yaml = MillisecondsSince(start);
    benchmark::DoNotOptimize(yaml.data());

    // Every type is defined by now, so this NewV2 only looks the definitions up.
    std::optional<openapi::V2> again = openapi::NewV2(root.get(), *definitions);
    const double rebuild = MillisecondsSince(start);
    if (!checked) {
      if (openapi::ToJson(*again) != tree) {
        state.SkipWithError("NewV2 with filled definitions built another document");
        break;
      }
      checked = true;
    }
    again.reset();
    definitions_count = doc->Definitions.size();

    start = std::chrono::steady_clock::now();
    yaml = std::string();
    tree = openapi::Json();
    doc.reset();
    definitions.reset();
    ctx.reset();
    root.reset();
    const double free = MillisecondsSince(start);

    state.SetIterationTime((read + build + json + to_yaml + free) / 1000.0);
    read_ms += read;
    build_ms += build;
    rebuild_ms += rebuild;
    json_ms += json;
    yaml_ms += to_yaml;
    free_ms += free;
  }
  const double runs = static_cast<double>(state.iterations());
  if (runs == 0) return;
  const double total = read_ms + build_ms + json_ms + yaml_ms + free_ms;
  state.counters["read_ms"] = read_ms / runs;
  state.counters["build_ms"] = build_ms / runs;
  state.counters["defs_ms"] = (build_ms - rebuild_ms) / runs;
  state.counters["json_ms"] = json_ms / runs;
  state.counters["yaml_ms"] = yaml_ms / runs;
  state.counters["free_ms"] = free_ms / runs;
  state.counters["read_pct"] = 100.0 * read_ms / total;
  state.counters["build_pct"] = 100.0 * build_ms / total;
  state.counters["defs_pct"] = 100.0 * (build_ms - rebuild_ms) / total;
  state.counters["write_pct"] = 100.0 * (json_ms + yaml_ms) / total;
  state.counters["free_pct"] = 100.0 * free_ms / total;
  state.counters["definitions"] = static_cast<double>(definitions_count);
  state.counters["peak_rss_MiB"] = vantor::bench::PeakRssMiB();
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({250, 25})
      ->Args({1000, 100})
      ->Args({2000, 200})
      ->Args({2000, 1})
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_GenOpenAPI)->Apply(Sizes)->UseRealTime();
BENCHMARK(BM_OpenAPIPhases)->Apply(Sizes)->UseManualTime();

}  // namespace
