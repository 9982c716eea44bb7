// Formats the Go standard library sources (outside testdata) in one process and runs
// `gofmt -l` over the same files in the same iteration; reports our time as the iteration time
// and gofmt's time divided by ours as "speedup_vs_gofmt". gofmt formats files on several threads,
// so the CPU both spend is reported too: "cpu_ratio_vs_gofmt" is our CPU time over gofmt's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "codegen/golang/format/finalize.h"

namespace {

namespace fs = std::filesystem;

// One corpus entry. The path goes to the formatter for error messages and is also written to
// gofmt's file list, so both tools work on the same files.
struct SourceFile {
  std::string path;
  std::string content;
};

// Runs a shell command and returns its standard output with trailing newlines and carriage returns
// removed, so `go env GOROOT` yields a usable path. If popen fails the result is empty, which
// callers treat as not found.
std::string Run(const std::string& cmd) {
  std::string out;
  if (FILE* pipe = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// CPU time of this process across all its threads. gofmt runs in child processes and is not
// counted here.
double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// CPU time of every finished child process (and their waited-for children), user plus system.
double ChildrenCpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_CHILDREN, &ru);
  auto secs = [](const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
  };
  return secs(ru.ru_utime) + secs(ru.ru_stime);
}

// An empty result from either helper means Go is not installed, and the benchmarks then skip with
// an error.
std::string GoRoot() { return Run("go env GOROOT 2>/dev/null"); }

std::string Gofmt() { return Run("command -v gofmt 2>/dev/null"); }

const std::vector<SourceFile>& Corpus() {
  // Built once by an immediately called lambda on first use and kept for the process lifetime, so
  // reading files is never part of a timed iteration.
  static const std::vector<SourceFile> files = [] {
    std::vector<SourceFile> out;
    std::string root = GoRoot();
    if (root.empty()) return out;
    fs::path src = fs::path(root) / "src";
    for (auto it =
             fs::recursive_directory_iterator(src, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it) {
      // disable_recursion_pending stops the iterator from descending into this directory, so
      // nothing under any testdata directory is read.
      if (it->is_directory() && it->path().filename() == "testdata") {
        it.disable_recursion_pending();
        continue;
      }
      // Only regular files ending in .go are read; a directory that happens to be named x.go fails
      // is_regular_file.
      if (it->path().extension() != ".go" || !it->is_regular_file()) continue;
      std::ifstream in(it->path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      out.push_back({it->path().string(), ss.str()});
    }
    return out;
  }();
  return files;
}

// Formats every file once; returns how many the formatter refused and adds their bytes to `bytes`.
int FormatAll(const std::vector<SourceFile>& corpus, size_t* bytes) {
  int errors = 0;
  for (const SourceFile& f : corpus) {
    try {
      // DoNotOptimize keeps the result observable so the call cannot be elided. A file the
      // formatter refuses is counted as an error, but its bytes still add to the total.
      benchmark::DoNotOptimize(
          vantor::codegen::golang::format::FormatGolangSource(f.content, f.path));
    } catch (const vantor::Error&) {
      ++errors;
    }
    *bytes += f.content.size();
  }
  return errors;
}

void BM_FormatStdlibAgainstGofmt(benchmark::State& state) {
  const std::vector<SourceFile>& corpus = Corpus();
  const std::string gofmt = Gofmt();
  if (corpus.empty() || gofmt.empty()) {
    state.SkipWithError("Go sources or gofmt not found (install Go)");
    return;
  }
  // mkstemp replaces the six X's with a unique name and creates the file. The list holds one path
  // per line for xargs.
  char list[] = "/tmp/vantor_corpus_XXXXXX";
  int fd = mkstemp(list);
  {
    std::string paths;
    for (const SourceFile& f : corpus) paths += f.path + "\n";
    if (write(fd, paths.data(), paths.size()) != static_cast<ssize_t>(paths.size())) {
      state.SkipWithError("cannot write the file list");
    }
    close(fd);
  }
  // xargs packs paths into gofmt command lines of up to about a million bytes, so gofmt starts
  // only a few times. With -l gofmt lists differing files, and all of its output is discarded.
  const std::string gofmt_cmd = "xargs -s 1000000 " + gofmt + " -l < " + list + " > /dev/null 2>&1";
  using Clock = std::chrono::steady_clock;
  double ours = 0;
  double theirs = 0;
  double ours_cpu = 0;
  double theirs_cpu = 0;
  size_t bytes = 0;
  int errors = 0;
  // Each iteration times our pass and then gofmt's, back to back. Only ours is reported through
  // SetIterationTime, which the UseManualTime registration requires.
  for (auto _ : state) {
    auto t0 = Clock::now();
    double c0 = ProcessCpuSeconds();
    errors += FormatAll(corpus, &bytes);
    auto t1 = Clock::now();
    ours_cpu += ProcessCpuSeconds() - c0;
    // RUSAGE_CHILDREN grows only once std::system has waited for the shell, so the difference
    // around the call is the CPU of the shell, xargs and every gofmt they started.
    double k0 = ChildrenCpuSeconds();
    benchmark::DoNotOptimize(std::system(gofmt_cmd.c_str()));
    auto t2 = Clock::now();
    theirs_cpu += ChildrenCpuSeconds() - k0;
    double ours_s = std::chrono::duration<double>(t1 - t0).count();
    ours += ours_s;
    theirs += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(ours_s);
  }
  unlink(list);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["files"] = static_cast<double>(corpus.size());
  state.counters["syntax_errors"] = errors;
  // kAvgIterations divides the accumulated total by the iteration count, giving gofmt's seconds
  // per pass. A speedup above 1 means gofmt took longer: 3 s against our 1 s gives 3.
  state.counters["gofmt_seconds"] = benchmark::Counter(theirs, benchmark::Counter::kAvgIterations);
  state.counters["speedup_vs_gofmt"] = ours > 0 ? theirs / ours : 0;
  // Below 1 means we used less CPU: 1 s of ours against 4 s for gofmt gives 0.25.
  state.counters["cpu_ratio_vs_gofmt"] = theirs_cpu > 0 ? ours_cpu / theirs_cpu : 0;
}
// Three iterations are fixed because each one formats the whole standard library twice, once by
// each tool.
BENCHMARK(BM_FormatStdlibAgainstGofmt)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The same files formatted without running gofmt: ours alone, to profile and compare builds.
void BM_FormatStdlib(benchmark::State& state) {
  const std::vector<SourceFile>& corpus = Corpus();
  if (corpus.empty()) {
    state.SkipWithError("Go sources not found (install Go)");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    FormatAll(corpus, &bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FormatStdlib)->Unit(benchmark::kMillisecond);

// A file of the shape the generators write, finalised repeatedly.
void BM_FinalizeGeneratedFile(benchmark::State& state) {
  // The imports are unindented and os is never used, so each finalisation must drop an import and
  // reindent the whole file.
  std::string src = "package domain\n\nimport (\n\"fmt\"\n\"os\"\n\"time\"\n)\n\n";
  for (int i = 0; i < 20; ++i) {
    std::string n = std::to_string(i);
    src += "// Entity" + n + " 实体\ntype Entity" + n +
           " struct {\nId int64 `json:\"id\" pg:\"id,pk\"`\n" +
           "Name string `json:\"name\"` // 名称\nCreatedAt time.Time `json:\"createdAt\"`\n}\n\n" +
           "func (e *Entity" + n + ") String() string {\nif e == nil {\nreturn \"\"\n}\n" +
           "return fmt.Sprintf(\"%d %s\", e.Id, e.Name)\n}\n\n";
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        vantor::codegen::golang::format::FinalizeGolangSource(src, "entity.go"));
  }
  // The loop does not count bytes itself, so the total is the iteration count times the source
  // size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_FinalizeGeneratedFile);

}  // namespace
