#pragma once
// Generators turn the model into files; the registry runs them and renders what they return.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "codegen/file.h"
#include "codegen/regeneration.h"
#include "dsl/engine/engine.h"

namespace vantor::codegen {

class Generator {
 public:
  virtual ~Generator() = default;
  virtual std::vector<File> Gen(const std::vector<dsl::Root*>& roots) = 0;
  virtual std::string GeneratorName() const = 0;
};

// One per run, so a failed run never leaves a stale generator behind for the next one.
class GeneratorRegistry {
 public:
  // Throws Error "重复的Generator对象 %s" for a name already registered.
  void RegisterGenerator(std::unique_ptr<Generator> generator);

  // Runs every generator (the first error ends the run before anything is written), renders all
  // files under out_dir, empties the registry and returns the sorted absolute paths written, each
  // once. With `regen`, files are decided and recorded as it asks (codegen/regeneration.h) and
  // its outcomes are filled in.
  std::vector<std::string> Generate(const std::vector<dsl::Root*>& roots,
                                    const std::string& out_dir, std::ostream& notices,
                                    Regeneration* regen = nullptr);

  size_t size() const { return generators_.size(); }

  // The folder of section template overrides of a run without `regen` (which carries its own).
  void SetTemplates(std::string dir) { templates_ = std::move(dir); }

 private:
  std::vector<std::unique_ptr<Generator>> generators_;
  std::string templates_;
};

}  // namespace vantor::codegen
