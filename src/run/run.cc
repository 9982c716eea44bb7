/*
 * Carries out one generation run. A Run wraps the given reader so that each description file read
 * gets a content id, and it owns the model root and the parser context. GenerateFromTable makes
 * the command's generator from its table row and registers it, records the command and options in
 * the regeneration record, and then calls Execute, which parses the folder and renders.
 */
#include "run/run.h"

#include <atomic>
#include <memory>

#include "codegen/text_merge.h"
#include "dsl/parser/register.h"
#include "run/command.h"

namespace vantor::run {

std::optional<std::string> Run::RecordingReader::Read(const std::string& path) const {
  std::optional<std::string> text = files_.Read(path);
  // Only the description folder's files are inputs; generators also read the output folder.
  if (text && path.size() > drume_dir_.size() &&
      path.compare(0, drume_dir_.size(), drume_dir_) == 0) {
    std::string id = codegen::ContentId(*text);
    // Reads may come from several threads, so the map is guarded. A file read twice keeps the id
    // of its last read.
    std::lock_guard<std::mutex> lock(mutex_);
    ids_[path.substr(drume_dir_.size())] = std::move(id);
  }
  return text;
}

std::string Run::RecordingReader::InputsId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string all;
  // The map is ordered by path, so the id does not depend on the order of reads. The '\0' keeps a
  // path apart from its id.
  for (const auto& [path, id] : ids_) all += path + '\0' + id + '\n';
  return codegen::ContentId(all);
}

Run::Run(std::string drume_dir, const dsl::FileReader* files)
    : drume_dir_(std::move(drume_dir)),
      recording_(files != nullptr ? *files : dsl::DiskFiles(), drume_dir_),
      files_(&recording_) {
  dsl_.RegisterRoot(&root_);
  dsl::parser::RegisterParsers(dsl_, &root_, drume_dir_, *files_);
}

std::vector<std::string> Run::Execute(const std::string& out_dir, std::ostream& notices,
                                      codegen::Regeneration* regen) {
  dsl_.RunDSL();
  // Taken after RunDSL, once the description files have been read through the recording reader.
  if (regen != nullptr) regen->inputs = recording_.InputsId();
  return generators_.Generate(dsl_.Roots(), out_dir, notices, regen);
}

void Describe(codegen::Regeneration* regen, const std::string& command, const Options& options) {
  if (regen == nullptr) return;
  regen->command = command;
  regen->options = nlohmann::json::object();
  for (const auto& [key, value] : options) {
    // The key is copied into k because a lambda cannot capture a structured binding before C++20.
    // Each variant alternative becomes a JSON value of the same kind.
    std::visit([&, k = key](const auto& v) { regen->options[k] = v; }, value);
  }
}

namespace {
std::atomic<bool> leave_models_to_exit{false};
}  // namespace

void LeaveModelsToExit(bool leave) { leave_models_to_exit = leave; }

std::vector<std::string> GenerateFromTable(const std::vector<CommandSpec>& table,
                                           const std::string& drume_dir, const std::string& out_dir,
                                           const std::string& command, const Options& options,
                                           std::ostream& notices, codegen::Regeneration* regen,
                                           const dsl::FileReader* files) {
  auto run = std::make_unique<Run>(drume_dir, files);
  if (const CommandSpec* spec = FindCommand(table, command)) {
    // A command that is not in the table, or a factory that returns null, registers nothing. The
    // folder is still read and the run still executes.
    if (auto generator = spec->factory(*spec, options, {out_dir, run->files()})) {
      run->generators().RegisterGenerator(std::move(generator));
    }
  }
  Describe(regen, command, options);
  std::vector<std::string> written = run->Execute(out_dir, notices, regen);
  if (leave_models_to_exit.load()) run.release();  // NOLINT: freed by the process's end
  return written;
}

}  // namespace vantor::run
