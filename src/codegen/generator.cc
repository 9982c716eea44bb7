#include "codegen/generator.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "codegen/template.h"
#include "dsl/engine/error.h"

namespace vantor::codegen {
namespace fs = std::filesystem;

void GeneratorRegistry::RegisterGenerator(std::unique_ptr<Generator> generator) {
  for (const auto& g : generators_) {
    if (g->GeneratorName() == generator->GeneratorName()) {
      throw Error("重复的Generator对象 " + generator->GeneratorName());
    }
  }
  generators_.push_back(std::move(generator));
}

std::vector<std::string> GeneratorRegistry::Generate(const std::vector<dsl::Root*>& roots,
                                                     const std::string& out_dir,
                                                     std::ostream& notices) {
  std::error_code ec;
  fs::path abs = fs::absolute(out_dir, ec);
  if (ec) throw Error(ec.message());
  fs::create_directories(abs, ec);
  if (ec) throw Error("mkdir " + abs.string() + ": " + ec.message());

  std::vector<File> files;
  for (const auto& g : generators_) {
    std::vector<File> more = g->Gen(roots);
    std::move(more.begin(), more.end(), std::back_inserter(files));
  }
  std::set<std::string> written;  // ordered by bytes, each path once
  TemplateCache cache;            // generators reuse a few section sources for many files
  for (const File& f : files) {
    std::string path = f.Render(abs.string(), notices, &cache);
    if (!path.empty()) written.insert(path);
  }
  generators_.clear();
  return {written.begin(), written.end()};
}

}  // namespace vantor::codegen
