/*
 * Implements Regeneration's status queries, the lines and listings a run prints, and Manifest,
 * which decides each generated file. A run builds a Manifest (which reads and validates the
 * folder's record), calls Render for each File, then calls Stage before the OutputFolder's Commit.
 * Render compares up to three texts: the file on disk, its stored base under kBaseFolder, and the
 * new generation. It stages the chosen text and base through the same OutputFolder and records
 * each write in files_, setting changed_ so that Stage rewrites the manifest only when something
 * changed.
 */
#include "codegen/regeneration.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "base/error.h"
#include "codegen/file.h"
#include "codegen/output_folder.h"
#include "codegen/text_merge.h"

namespace vantor::codegen {

using Action = Regeneration::Action;

namespace {

// The kept actions leave the file unchanged; a conflict counts as a change because it writes
// conflict markers.
bool IsChange(Action a) {
  return a == Action::kWritten || a == Action::kUpdated || a == Action::kMerged ||
         a == Action::kConflict;
}

}  // namespace

bool Regeneration::Changes() const {
  return std::any_of(outcomes.begin(), outcomes.end(),
                     [](const Outcome& o) { return IsChange(o.action); });
}

// Conflicts give 2 only when they were written; a check run that finds one falls through to 1, and
// a dry run gives 0.
int Regeneration::Status() const {
  if (Writes() && std::any_of(outcomes.begin(), outcomes.end(),
                              [](const Outcome& o) { return o.action == Action::kConflict; })) {
    return 2;
  }
  return check && Changes() ? 1 : 0;
}

// For example, diff together with update (a run that writes) is refused, and so is force without
// update, dry_run or check.
std::string Regeneration::Problem(bool flags) const {
  const char* diff_name = flags ? "--diff" : "diff";
  const char* force_name = flags ? "--force" : "force";
  const std::string dry = flags ? "--dry-run" : "dryRun";
  const std::string chk = flags ? "--check" : "check";
  const std::string upd = flags ? "--update" : "update";
  if (diff && Writes())
    return std::string(diff_name) + " 只能和 " + dry + " 或 " + chk + " 一起使用";
  if (force && !Updating()) {
    return std::string(force_name) + " 只能和 " + upd + "、" + dry + " 或 " + chk + " 一起使用";
  }
  std::error_code ec;
  // The error_code overload makes an unreadable path count as missing instead of throwing.
  if (!templates.empty() && !std::filesystem::is_directory(templates, ec)) {
    return "模板文件夹不存在：" + templates;
  }
  return "";
}

bool NeedsNote(Action action) {
  return action != Action::kWritten && action != Action::kUpdated && action != Action::kMerged;
}

const char* ActionName(Action action) {
  switch (action) {
    case Action::kWritten:
      return "written";
    case Action::kUpdated:
      return "updated";
    case Action::kMerged:
      return "merged";
    case Action::kConflict:
      return "conflict";
    case Action::kKept:
    case Action::kKeptNoBase:
    case Action::kKeptDeleted:
      return "kept";
  }
  // Reached only for a value outside the enumerators.
  return "kept";
}

std::string KeptLine(const Regeneration::Outcome& o, bool written) {
  switch (o.action) {
    case Action::kKeptNoBase:
      return "已存在且没有生成记录，未改动（no base, kept）：" + o.path + "\n";
    case Action::kKeptDeleted:
      return "已被删除，没有重新生成（加--force会重新生成）：" + o.path + "\n";
    case Action::kConflict:
      return written ? "合并有冲突，请处理文件中的冲突标记：" + o.path + "\n"
                     : "合并会有冲突（未写入）：" + o.path + "\n";
    // kKept and any other action get the plain line.
    default:
      return "已存在，未改动：" + o.path + "\n";
  }
}

std::string Listing(const Regeneration& regen) {
  std::string text;
  for (const auto& o : regen.outcomes) {
    text += ActionName(o.action);
    text += ' ';
    text += o.path;
    text += '\n';
  }
  // All "ACTION PATH" lines come first, then every diff in the same outcome order.
  for (const auto& o : regen.outcomes) text += o.diff;
  return text;
}

namespace {

// Returns a fragment that the caller places after the manifest's name, or "" when the shape is
// valid; only `generated` is required in each entry.
std::string ManifestProblem(const nlohmann::json& doc) {
  if (!doc.is_object()) return "不是JSON对象";
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer()) return "缺少整数字段version";
  if (*version != Manifest::kVersion) {
    return "的版本 " + version->dump() + " 不受支持（这个vantor读写版本 " +
           std::to_string(Manifest::kVersion) + "）";
  }
  auto files = doc.find("files");
  if (files == doc.end() || !files->is_object()) return "缺少对象字段files";
  for (const auto& [path, entry] : files->items()) {
    if (!entry.is_object() || !entry.contains("generated") || !entry["generated"].is_string()) {
      return "中文件 " + path + " 的记录缺少字段generated";
    }
  }
  return "";
}

}  // namespace

Manifest::Manifest(OutputFolder& out) : out_(out) {
  const OutputFolder::Target target = out_.Resolve(kPath);
  const std::optional<std::string> text = out_.Current(target);
  // No manifest yet leaves files_ as an empty object.
  if (!text) return;
  // Parsing does not throw; invalid JSON comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    throw Error("生成记录 " + target.shown + " 不是有效的JSON，没有生成任何文件");
  }
  if (std::string problem = ManifestProblem(doc); !problem.empty()) {
    throw Error("生成记录 " + target.shown + " " + problem + "，没有生成任何文件");
  }
  files_ = std::move(doc["files"]);
}

void Manifest::Record(const std::string& relative, const std::string& text, unsigned mode,
                      const Regeneration& regen, bool base) {
  // A base is staged as an unlisted file and always overwrites the entry; without `base` (files
  // that grow by appending), a later section keeps the first entry made for the path.
  if (base) {
    out_.Stage(out_.Resolve(kBaseFolder + relative), text, "", /*skip_if_present=*/false, mode,
               /*listed=*/false);
  } else if (files_.contains(relative)) {
    return;  // the entry of the command that wrote the whole file stays
  }
  files_[relative] = {{"command", regen.command},
                      {"options", regen.options},
                      {"generated", ContentId(text)},
                      {"inputs", regen.inputs}};
  changed_ = true;
}

void Manifest::Render(const File& file, TemplateCache* cache, Regeneration& regen) {
  const std::string& rel = file.RelativePath;
  const OutputFolder::Target target = out_.Resolve(rel);
  const std::optional<std::string> current = out_.Current(target);

  // Outcomes are matched by printed path, and a kept decision is replaced by a later change. The
  // diff starts from the text on disk before this run (staged=false), so for a file rendered twice
  // it covers both sections.
  auto note = [&](Action action, const std::string* after) {
    // A path rendered twice in one run (two sections appended to one file) is one outcome: the
    // first decision unless it kept the file, with a diff from the text on disk.
    auto it = std::find_if(regen.outcomes.begin(), regen.outcomes.end(),
                           [&](const Regeneration::Outcome& o) { return o.path == target.shown; });
    if (it == regen.outcomes.end()) {
      regen.outcomes.push_back({target.shown, action, ""});
      it = regen.outcomes.end() - 1;
    } else if (!IsChange(it->action)) {
      it->action = action;
    }
    if (regen.diff && after != nullptr) {
      const std::optional<std::string> before = out_.Current(target, /*staged=*/false);
      it->diff = UnifiedDiff(before ? &*before : nullptr, *after, rel);
    }
  };
  auto write = [&](Action action, const std::string& text, const std::string& generated) {
    note(action, &text);
    if (!regen.Writes()) return;
    // A file absent when decided gets skip_if_present, so one created by another program before
    // the commit is left alone; an existing one must be replaced.
    out_.Stage(target, text, file.Notice(target.shown), /*skip_if_present=*/!current,
               file.CreateMode);
    Record(rel, generated, file.CreateMode, regen, /*base=*/!file.Appends());
  };

  auto entry = files_.find(rel);
  // A file that is missing from disk but has a manifest entry was deleted by the user, unless
  // force asks for it again; the `deleted` flag is added once and only by a run that writes.
  const bool deleted = !current && entry != files_.end() && regen.Updating() && !regen.force;
  if (deleted) {
    if (regen.Writes() && !entry->contains("deleted")) {
      (*entry)["deleted"] = true;
      changed_ = true;
    }
    return note(Action::kKeptDeleted, nullptr);
  }
  if (file.Appends()) {
    // Sections added to a file (a factory function, a blank import) belong to no one command's
    // whole text: the generator added them only where they are missing, so the file grows from
    // what it holds now, as in every run, and keeps no base of its own.
    const std::string text = file.Text(current, target.shown, cache);
    // An appending file that already holds every section gets no outcome.
    if (current && *current == text) return;
    return write(current ? Action::kUpdated : Action::kWritten, text, text);
  }
  // A plain run never checks the manifest, so a deleted file is written again.
  if (!regen.Updating()) {
    if (current) return note(Action::kKept, nullptr);
    const std::string text = file.Text(std::nullopt, target.shown, cache);
    return write(Action::kWritten, text, text);
  }

  if (!current) {
    const std::string text = file.Text(std::nullopt, target.shown, cache);
    return write(Action::kWritten, text, text);
  }

  const std::optional<std::string> base = out_.Current(out_.Resolve(kBaseFolder + rel));
  const std::string generated = file.Text(std::nullopt, target.shown, cache);
  // An identical file gets no outcome.
  if (*current == generated) {
    // Nothing to write; a file generated before manifests existed gets its base now.
    if (!base && regen.Writes()) Record(rel, generated, file.CreateMode, regen, /*base=*/true);
    return;
  }
  if (!base) return note(Action::kKeptNoBase, nullptr);
  // For example, if base and current are both "a" and the generation is "b", the user made no edit
  // and the file is updated to "b".
  if (*current == *base) return write(Action::kUpdated, generated, generated);
  if (generated == *base) return;  // only the user changed it
  MergeResult merged = MergeTexts(*base, *current, generated, rel);
  // The merge gives back the user's text when the generation's change is already in it.
  if (merged.text == *current) return;  // the new generation's change is in the file already
  // The new generation, not the merged text, is recorded and becomes the next base.
  write(merged.clean ? Action::kMerged : Action::kConflict, merged.text, generated);
}

void Manifest::Stage() {
  if (!changed_) return;
  // nlohmann::json objects keep their keys sorted, so dump(2) gives a stable, indented file.
  const std::string text = nlohmann::json{{"version", kVersion}, {"files", files_}}.dump(2) + "\n";
  out_.Stage(out_.Resolve(kPath), text, "", /*skip_if_present=*/false, 0666, /*listed=*/false);
}

}  // namespace vantor::codegen
