#pragma once
// One generation run: a fresh model root, engine context and generator registry, so nothing of an
// earlier run (in the long-running REST service) leaks into this one.
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "dsl/engine/engine.h"
#include "dsl/engine/file_reader.h"
#include "dsl/expr/root.h"
#include "run/options.h"

namespace vantor::run {

// The three values every generation run takes, given by its front end: the description root, the
// code root and the description folder's name. Roots are joined to the name by plain
// concatenation, so they carry their trailing separator.
struct Inputs {
  std::string drumesPath;
  std::string codePath;
  std::string drumeName;
  // How existing files are treated and what is recorded (codegen/regeneration.h); the front end
  // owns it and reads its outcomes after the run. None: files are written as by a plain run and
  // nothing is recorded.
  codegen::Regeneration* regen = nullptr;
  // How the run reads files (the description folder, and what generators look at in the output
  // folder); none is the disk. It must outlive the run.
  const dsl::FileReader* files = nullptr;

  std::string DrumeDir() const { return drumesPath + drumeName; }
  std::string CodeOutDir() const { return codePath + drumeName; }
};

// Whether a run leaves its model to the end of the process instead of freeing it. The command
// line runs once and exits, and freeing a large model's records one by one is a tenth of its run;
// a process that serves many runs (the REST service, tests) frees each.
void LeaveModelsToExit(bool leave);

class Run {
 public:
  // Registers the model root and the description parsers, which read the description folder
  // `drume_dir` (the description root and the folder's name, concatenated by the caller) through
  // `files`, or from disk when it is null; `files` must outlive the run.
  explicit Run(std::string drume_dir, const dsl::FileReader* files = nullptr);

  codegen::GeneratorRegistry& generators() { return generators_; }
  dsl::expr::RootExpr& root() { return root_; }
  const std::string& drume_dir() const { return drume_dir_; }
  const dsl::FileReader& files() const { return *files_; }

  // Reads the whole description folder, then renders every registered generator's files under
  // out_dir as `regen` asks (with the id of the description files read); returns the sorted
  // absolute paths written.
  std::vector<std::string> Execute(const std::string& out_dir, std::ostream& notices,
                                   codegen::Regeneration* regen = nullptr);

 private:
  // Reads through another reader and keeps the content id of every description file read.
  class RecordingReader final : public dsl::FileReader {
   public:
    RecordingReader(const dsl::FileReader& files, std::string drume_dir)
        : files_(files), drume_dir_(std::move(drume_dir)) {}
    std::optional<std::string> Read(const std::string& path) const override;
    bool IsFile(const std::string& path) const override { return files_.IsFile(path); }
    bool IsFolder(const std::string& path) const override { return files_.IsFolder(path); }
    std::vector<Entry> List(const std::string& folder) const override {
      return files_.List(folder);
    }
    // One id for every description file read: their paths in the folder and their texts.
    std::string InputsId() const;

   private:
    const dsl::FileReader& files_;
    std::string drume_dir_;
    mutable std::mutex mutex_;  // helper threads read ahead
    mutable std::map<std::string, std::string> ids_;
  };

  std::string drume_dir_;
  RecordingReader recording_;
  const dsl::FileReader* files_;
  dsl::expr::RootExpr root_;
  dsl::DslContext dsl_;
  codegen::GeneratorRegistry generators_;
};

struct CommandSpec;

// One run of a family whose generators read the description folder: makes the generator of
// `command` from its row of `table` (any other command makes none; the folder is still read),
// reads `drume_dir` and renders into `out_dir`. Returns the sorted absolute paths written.
std::vector<std::string> GenerateFromTable(const std::vector<CommandSpec>& table,
                                           const std::string& drume_dir, const std::string& out_dir,
                                           const std::string& command, const Options& options,
                                           std::ostream& notices,
                                           codegen::Regeneration* regen = nullptr,
                                           const dsl::FileReader* files = nullptr);

// Fills in what `regen` records for a run of `command` with `options`.
void Describe(codegen::Regeneration* regen, const std::string& command, const Options& options);

}  // namespace vantor::run
