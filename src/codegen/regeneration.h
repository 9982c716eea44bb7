#pragma once
// Regeneration: what a run does with files that already exist, and the record that makes it
// possible to bring a changed description into files the user has edited since.
//
// Every front-end run records, under the output folder, what it generated:
//   .vantor/manifest.json   one entry per generated file (see Manifest below)
//   .vantor/base/PATH       the text vantor generated for PATH, the base of later merges
// Both go through the output folder's one commit, under its lock, with the files themselves.
//
// By default a run writes only what is missing (and appends to the files that grow), as always.
// With `update` each generated file is decided from three texts: the base, the user's file and
// the new generation:
//   missing, never generated here        written
//   missing, generated before            kept: the user deleted it (written again with `force`)
//   equal to its base                    updated to the new generation
//   edited by the user                   three-way merge; a clean one is written ("merged"), a
//                                        conflicting one is written with git's conflict markers
//                                        ("conflict") and the run ends with status 2
//   present without a base               kept
// A file that grows by appended sections (a factory function, a blank import) grows from the text
// it holds, as in a plain run: its generator adds only what is missing, so nothing of it needs a
// merge, and it keeps no base (the base of a file is the whole text one command generates).
// `dry_run` and `check` decide the same way and write nothing.
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

namespace vantor::codegen {

class File;
class OutputFolder;
class TemplateCache;

struct Regeneration {
  // Chosen by the front end.
  bool update = false;   // bring the new generation into existing files
  bool dry_run = false;  // decide as `update` does, write nothing
  bool diff = false;     // with dry_run or check: a unified diff of every change
  bool check = false;    // decide as `update` does, write nothing; status 1 when anything changes
  bool force = false;    // with update: write again the files the user deleted
  // A folder of template overrides (DIR/FAMILY/SECTION.tmpl, template_registry.h), or "".
  std::string templates;

  // What the manifest records for each file written: the sub-command, its options, and the id of
  // the description inputs (set by the run once it has read them).
  std::string command;
  nlohmann::json options = nlohmann::json::object();
  std::string inputs;

  enum class Action {
    kWritten,      // a new file
    kUpdated,      // replaced by the new generation (or grown by appended sections)
    kMerged,       // the user's edits and the new generation merged cleanly
    kConflict,     // merged with conflict markers
    kKept,         // an existing file a plain run leaves alone
    kKeptNoBase,   // differs from the generation and there is no base to merge with
    kKeptDeleted,  // deleted by the user after it was generated
  };
  struct Outcome {
    std::string path;  // as printed: the output folder's path and the relative path
    Action action;
    std::string diff;  // with `diff`: from the file as it is to the text decided
  };
  std::vector<Outcome> outcomes;  // sorted by path once the run has decided
  // Files of the template folder that name no built-in, so no section used them (sorted).
  std::vector<std::string> unused_templates;

  bool Updating() const { return update || dry_run || check; }
  // What is wrong with the chosen modes, naming them as command-line flags or, without `flags`,
  // as the REST fields; "" when they go together.
  std::string Problem(bool flags) const;
  bool Writes() const { return !dry_run && !check; }
  // Whether any outcome writes or would write a file.
  bool Changes() const;
  // 2 when conflicts were written, 1 when `check` found a change, else 0.
  int Status() const;
};

// Whether the action leaves the file as it was or writes conflict markers: what a run names on
// standard error (and the REST answer gives a note for).
bool NeedsNote(Regeneration::Action action);
// The word naming an action in listings: written, updated, merged, conflict, kept.
const char* ActionName(Regeneration::Action action);
// The line a kept or conflicted file gets on standard error, ending in a newline; `written`
// says whether the run wrote (a dry run's conflict is only foreseen).
std::string KeptLine(const Regeneration::Outcome& outcome, bool written);
// The dry-run and check listing: "ACTION PATH" lines, then the diffs when asked for.
std::string Listing(const Regeneration& regen);

// The record of what was generated into one output folder. Version 1:
//   {"version": 1,
//    "files": {"RELATIVE/PATH": {"command": "...", "options": {...},
//                                "generated": "<git blob id of the generated text>",
//                                "inputs": "<id of the description files read>",
//                                "deleted": true  (only once the user deleted the file)}}}
// Keys are sorted, so the file diffs well under version control.
class Manifest {
 public:
  static constexpr char kPath[] = ".vantor/manifest.json";
  static constexpr char kBaseFolder[] = ".vantor/base/";
  static constexpr int kVersion = 1;

  // Reads the folder's manifest (none yet is an empty one). Error naming the file when it is not
  // JSON, not of this shape or of another version; nothing is written then.
  explicit Manifest(OutputFolder& out);

  // Decides `file` as `regen` asks, stages what it writes (the file, its base) and records it.
  void Render(const File& file, TemplateCache* cache, Regeneration& regen);
  // Stages the manifest itself when the run wrote anything.
  void Stage();

 private:
  // Records a file written with the text generated for it; with `base` that text is kept as the
  // base of later merges, without it the file's entry is made only when it has none.
  void Record(const std::string& relative, const std::string& text, unsigned mode,
              const Regeneration& regen, bool base);

  OutputFolder& out_;
  nlohmann::json files_ = nlohmann::json::object();
  bool changed_ = false;
};

}  // namespace vantor::codegen
