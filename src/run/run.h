#pragma once
// One generation run: a fresh model root, engine context and generator registry, so nothing of an
// earlier run (in the long-running REST service) leaks into this one.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/root.h"

namespace vantor::run {

class Run {
 public:
  // Registers the model root and the description parsers, which read the description folder
  // `drume_dir` (the description root and the folder's name, concatenated by the caller).
  explicit Run(std::string drume_dir);

  codegen::GeneratorRegistry& generators() { return generators_; }
  dsl::expr::RootExpr& root() { return root_; }
  const std::string& drume_dir() const { return drume_dir_; }

  // Reads the whole description folder, then renders every registered generator's files under
  // out_dir; returns the sorted absolute paths written.
  std::vector<std::string> Execute(const std::string& out_dir, std::ostream& notices);

 private:
  std::string drume_dir_;
  dsl::expr::RootExpr root_;
  dsl::DslContext dsl_;
  codegen::GeneratorRegistry generators_;
};

}  // namespace vantor::run
