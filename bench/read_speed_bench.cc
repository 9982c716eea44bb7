// A whole run over the synthetic folder (2,000 schemas, 200 services of 10 methods, their HTTP API
// files) beside the floors it cannot go under: reading the bytes of every description file, and
// reading and parsing them with libfyaml, the fastest YAML parser Debian packages (built in only
// when its package is installed). BM_YamlCppEvents is our own parser's events alone, without a
// document built from them. The argument is the size: 1 is the folder above, 2 twice it.
//
// Peak memory is the process's: bench/read_speed.sh runs each benchmark in a process of its own
// and prints the table with the ratios.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/parser.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dsl/engine/file_reader.h"
#include "go_service/driver.h"
#include "synthetic_drume.h"
#ifdef VANTOR_HAVE_LIBFYAML
#include <libfyaml.h>
#endif

namespace {

namespace fs = std::filesystem;

const std::string& Folder(int size) {
  static std::string folders[3];
  std::string& folder = folders[size];
  if (folder.empty()) {
    vantor::bench::DrumeSize drume{2000 * size, 200 * size, 10, true};
    folder = vantor::bench::MakeSyntheticDrume(
        fs::temp_directory_path() / "vantor_bench_read_speed" / std::to_string(size) / "synthetic",
        drume);
  }
  return folder;
}

std::vector<std::string> DescriptionFiles(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file() && e.path().extension() == ".yaml") paths.push_back(e.path());
  }
  return paths;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Report(benchmark::State& state, size_t files, size_t bytes) {
  state.counters["files"] = static_cast<double>(files);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}

// Reads every file through the reader a run reads with and hands each text to `each`; returns
// the bytes read.
template <typename Each>
size_t ReadEach(const std::vector<std::string>& paths, Each&& each) {
  static const vantor::dsl::DiskReader disk;
  size_t bytes = 0;
  for (const std::string& path : paths) {
    const std::string text = *disk.Read(path);
    bytes += text.size();
    each(path, text);
  }
  return bytes;
}

// Every file's bytes.
void BM_ReadBytes(benchmark::State& state) {
  const std::vector<std::string> paths = DescriptionFiles(Folder(static_cast<int>(state.range(0))));
  size_t bytes = 0;
  for (auto _ : state) bytes = ReadEach(paths, [](const std::string&, const std::string&) {});
  Report(state, paths.size(), bytes);
}

#ifdef VANTOR_HAVE_LIBFYAML
// Every file read and parsed into a libfyaml document (kept until all are parsed, as a run keeps
// its files).
void BM_ParseLibfyaml(benchmark::State& state) {
  const std::vector<std::string> paths = DescriptionFiles(Folder(static_cast<int>(state.range(0))));
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<fy_document*> docs;
    docs.reserve(paths.size());
    bytes = ReadEach(paths, [&](const std::string& path, const std::string& text) {
      fy_parse_cfg cfg{};
      cfg.flags = FYPCF_QUIET;
      fy_document* doc = fy_document_build_from_string(&cfg, text.data(), text.size());
      if (doc == nullptr) state.SkipWithError(("libfyaml refused " + path).c_str());
      docs.push_back(doc);
    });
    for (fy_document* doc : docs) fy_document_destroy(doc);
  }
  Report(state, paths.size(), bytes);
}
BENCHMARK(BM_ParseLibfyaml)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

class CountEvents final : public YAML::EventHandler {
 public:
  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override { ++events; }
  void OnAlias(const YAML::Mark&, YAML::anchor_t) override { ++events; }
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                const std::string&) override {
    ++events;
  }
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {
    ++events;
  }
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value) override {
    ++events;
  }
  void OnMapEnd() override {}
  size_t events = 0;
};

// Every file read and parsed into events by yaml-cpp, on one thread.
void BM_YamlCppEvents(benchmark::State& state) {
  const std::vector<std::string> paths = DescriptionFiles(Folder(static_cast<int>(state.range(0))));
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = ReadEach(paths, [](const std::string&, const std::string& text) {
      std::istringstream in(text);
      YAML::Parser parser(in);
      CountEvents events;
      parser.HandleNextDocument(events);
      benchmark::DoNotOptimize(events.events);
    });
  }
  Report(state, paths.size(), bytes);
}

// `gen domain --mt valueObject` of one schema: the run reads and checks the whole folder, then
// writes one small file.
void BM_WholeRun(benchmark::State& state) {
  const std::string& folder = Folder(static_cast<int>(state.range(0)));
  const fs::path out = fs::temp_directory_path() / "vantor_bench_read_speed" / "out";
  const std::vector<std::string> paths = DescriptionFiles(folder);
  size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    std::ostringstream notices;
    written = vantor::go_service::Generate(folder, out.string(), "domain",
                                           {{"modelName", std::string("schema1")},
                                            {"modelType", std::string("valueObject")}},
                                           notices)
                  .size();
  }
  Report(state, paths.size(), 0);
  state.counters["written"] = static_cast<double>(written);
  fs::remove_all(out);
}

BENCHMARK(BM_ReadBytes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_YamlCppEvents)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeRun)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
