#pragma once
// Timing one run of the Go family's driver, for the benchmarks of its generators.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "korvo/driver.h"

namespace vantor::bench {

// The process's peak resident memory so far, in MiB.
inline double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

// Times the Go family's driver running `command` on `drume` into a fresh `out` each iteration;
// reports the files written and the peak memory.
inline void RunKorvo(benchmark::State& state, const std::string& drume,
                     const std::filesystem::path& out, const std::string& command,
                     const vantor::run::Options& options) {
  size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(out);
    state.ResumeTiming();
    std::ostringstream notices;
    written = vantor::korvo::Generate(drume, out.string(), command, options, notices).size();
  }
  state.counters["files"] = static_cast<double>(written);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  std::filesystem::remove_all(out);
}

}  // namespace vantor::bench
