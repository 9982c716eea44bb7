// `gen service` and `gen http` over a synthetic folder of 2,000 schemas and 200 services of ten
// methods, each exposed over HTTP: the run reads the whole folder, then writes and formats one
// service's application layer (service, ten inputs) or its beego port (router, controller, test
// suite, ten test cases). BM_ReadOnly runs the same driver with a command that registers no
// generator, so the difference is the generation, writing and formatting. Each benchmark reports
// the process's peak resident memory so far (run one benchmark per process to read it for that
// benchmark alone).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "driver_run.h"
#include "synthetic_drume.h"

namespace {

namespace fs = std::filesystem;

const std::string& Drume() {
  static const std::string dir = [] {
    vantor::bench::DrumeSize size;
    size.http_api = true;
    return vantor::bench::MakeSyntheticDrume(
        fs::temp_directory_path() / "vantor_bench_service_http" / "synthetic", size);
  }();
  return dir;
}

void Run(benchmark::State& state, const std::string& command, const vantor::run::Options& options) {
  vantor::bench::RunGo(state, Drume(),
                       fs::temp_directory_path() / "vantor_bench_service_http" / "out", command,
                       options);
}

void BM_GenService(benchmark::State& state) {
  Run(state, "service",
      {{"serviceName", std::string("service0")}, {"parentModuleName", std::string("service0")}});
}
void BM_GenHttp(benchmark::State& state) {
  Run(state, "http",
      {{"serviceParentModuleName", std::string("service0")},
       {"routeName", std::string("service0")},
       {"webFramework", std::string("beego")}});
}
void BM_ReadOnly(benchmark::State& state) { Run(state, "read-only", {}); }

BENCHMARK(BM_GenService)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GenHttp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
