#pragma once
// Timing one run of a family's driver (Go or Scala), for the benchmarks of their generators.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "go_service/driver.h"
#include "scala_service/driver.h"

namespace vantor::bench {

// The process's peak resident memory so far, in MiB.
inline double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

// A family driver's Generate.
using DriverGenerate = std::vector<std::string> (*)(const std::string&, const std::string&,
                                                    const std::string&, const vantor::run::Options&,
                                                    std::ostream&);

// Times `generate` running `command` on `drume` into a fresh `out` each iteration; reports the
// files written and the peak memory.
inline void RunDriver(benchmark::State& state, DriverGenerate generate, const std::string& drume,
                      const std::filesystem::path& out, const std::string& command,
                      const vantor::run::Options& options) {
  size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(out);
    state.ResumeTiming();
    std::ostringstream notices;
    written = generate(drume, out.string(), command, options, notices).size();
  }
  state.counters["files"] = static_cast<double>(written);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  std::filesystem::remove_all(out);
}

// The Go family's driver.
inline void RunGo(benchmark::State& state, const std::string& drume,
                  const std::filesystem::path& out, const std::string& command,
                  const vantor::run::Options& options) {
  RunDriver(state, vantor::go_service::Generate, drume, out, command, options);
}

// The Scala family's driver.
inline void RunScala(benchmark::State& state, const std::string& drume,
                     const std::filesystem::path& out, const std::string& command,
                     const vantor::run::Options& options) {
  RunDriver(state, vantor::scala_service::Generate, drume, out, command, options);
}

}  // namespace vantor::bench
