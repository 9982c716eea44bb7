/*
 * Collects generators under unique names, then in Generate runs them all and renders their files
 * into a locked output folder. Without a Regeneration, each file renders straight into the folder
 * and the commit's paths are returned. With one, a Manifest read from the folder renders each
 * file, and the outcomes are sorted by path. Nothing is staged or committed when that run writes
 * nothing. The registry is emptied after rendering, so a later Generate produces no files until
 * generators are registered again.
 */
#include "codegen/generator.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "base/error.h"
#include "codegen/output_folder.h"
#include "codegen/template.h"
#include "codegen/template_registry.h"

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
                                                     std::ostream& notices, Regeneration* regen) {
  // Locked before any generator looks at what the folder holds, until the last file is written.
  OutputFolder out(out_dir);
  std::optional<Manifest> manifest;
  if (regen != nullptr) manifest.emplace(out);  // a broken record stops the run before it starts
  std::vector<File> files;
  for (const auto& g : generators_) {
    std::vector<File> more = g->Gen(roots);
    std::move(more.begin(), more.end(), std::back_inserter(files));
  }
  // Generators reuse a few section sources for many files.
  const std::string& templates = regen != nullptr ? regen->templates : templates_;
  TemplateCache cache = TemplateCache::ForGeneration(templates);
  if (regen != nullptr) regen->unused_templates = UnusedOverrides(templates);
  for (const File& f : files) {
    if (manifest) {
      manifest->Render(f, &cache, *regen);
    } else {
      f.Render(out, &cache);
    }
  }
  generators_.clear();
  if (regen == nullptr) return out.Commit(notices);
  // A stable sort keeps outcomes that share a path in the order their files were rendered.
  std::stable_sort(regen->outcomes.begin(), regen->outcomes.end(),
                   [](const auto& a, const auto& b) { return a.path < b.path; });
  // When the run writes nothing, an empty list is returned and the folder is never committed.
  if (!regen->Writes()) return {};
  manifest->Stage();
  return out.Commit(notices);
}

}  // namespace vantor::codegen
