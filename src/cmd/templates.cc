/*
 * Implements `vantor templates` over the registry of built-in section templates. Export writes
 * each built-in as DIR/NAME.tmpl and again under the base folder, plus a JSON stamp holding the
 * version and each template's content hash. All these files are staged in one OutputFolder and
 * written by its Commit. Check reads that stamp back and, for each override file present, compares
 * the stamped hash with the current built-in's, diffing against the exported base copy; it also
 * reports stamped overrides whose name is no longer a built-in. AddTemplatesCommand wraps each
 * action so a thrown Error becomes a message on standard error and status 1.
 */
#include "cmd/templates.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <vector>

#include "base/error.h"
#include "cmd/cli.h"
#include "codegen/file.h"
#include "codegen/output_folder.h"
#include "codegen/template_registry.h"
#include "codegen/text_merge.h"

namespace vantor::cmd {
namespace {

namespace fs = std::filesystem;

// VANTOR_VERSION is a build-time macro; without it the stamp records an empty version.
std::string Version() {
#ifdef VANTOR_VERSION
  return VANTOR_VERSION;
#else
  return "";
#endif
}

// A file whose text is `text` exactly: the section prints its data, so template markup in the
// text is written, never run.
codegen::File Verbatim(std::string path, std::string text) {
  codegen::SectionTemplate section;
  section.Name = "verbatim";
  section.Source = "{{.}}";
  section.Data = std::move(text);
  codegen::File f;
  f.RelativePath = std::move(path);
  // Truncating, so exporting again into the same folder replaces each file instead of appending to
  // it.
  f.IsTrunc = true;
  f.SectionTemplates.push_back(std::move(section));
  return f;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that cannot be opened leaves `in` failed from its constructor, so the check catches it;
  // an empty but readable file yields "".
  if (!in) throw Error("cannot read " + path.string());
  return text.str();
}

}  // namespace

int ListTemplates(std::ostream& out) {
  size_t width = 0;
  for (const codegen::TemplateEntry* e : codegen::Templates())
    width = std::max(width, e->name.size());
  for (const codegen::TemplateEntry* e : codegen::Templates()) {
    // Padding is width + 2 minus the name's length, so descriptions line up with at least two
    // spaces; names of 3 and 5 characters get 4 and 2 spaces.
    out << e->name << std::string(width + 2 - e->name.size(), ' ') << e->description << '\n';
  }
  return 0;
}

int ShowTemplate(const std::string& name, std::ostream& out) {
  const codegen::TemplateEntry* e = codegen::FindTemplate(name);
  // The message already ends in a newline, so the guard in AddTemplatesCommand prints it as is.
  if (e == nullptr)
    throw Error("no template named " + name + " (vantor templates list names them)\n");
  out << "# " << e->name << ": " << e->description << "\n# fields:\n";
  for (const codegen::TemplateField& f : codegen::TemplateFields(*e)) {
    out << "#   ." << f.path << "  " << f.kind;
    if (!f.note.empty()) out << "  " << f.note;
    out << '\n';
  }
  out << e->source;
  // Keeps the output ending in a newline; an empty source adds nothing.
  if (!e->source.empty() && e->source.back() != '\n') out << '\n';
  return 0;
}

int ExportTemplates(const std::string& dir, std::ostream& out) {
  nlohmann::json stamp = {{"version", Version()}, {"templates", nlohmann::json::object()}};
  std::vector<codegen::File> files;
  for (const codegen::TemplateEntry* e : codegen::Templates()) {
    // The hash of the text as exported is what CheckTemplates later compares with.
    stamp["templates"][e->name] = {{"hash", codegen::ContentId(e->source)}};
    files.push_back(Verbatim(e->name + ".tmpl", e->source));
    // The text as exported, so that a later check can show how the built-in moved on.
    files.push_back(Verbatim(std::string(kTemplatesBase) + "/" + e->name + ".tmpl", e->source));
  }
  files.push_back(Verbatim(kTemplatesStamp, stamp.dump(2) + "\n"));
  codegen::OutputFolder folder(dir);
  // Render only stages each file; nothing reaches the folder before Commit.
  for (const codegen::File& f : files) f.Render(folder);
  std::ostringstream notices;  // every file is plain text: the formatter notices say nothing
  // The paths Commit returns are printed one per line.
  for (const std::string& path : folder.Commit(notices)) out << path << '\n';
  return 0;
}

int CheckTemplates(const std::string& dir, std::ostream& out) {
  const fs::path root(dir);
  nlohmann::json stamp;
  try {
    // A missing stamp throws Error from Read; a parse failure is rewrapped so the message names
    // the stamp file.
    stamp = nlohmann::json::parse(Read(root / kTemplatesStamp));
  } catch (const nlohmann::json::exception& e) {
    throw Error((root / kTemplatesStamp).string() + ": " + e.what() + "\n");
  }
  const nlohmann::json* stamped =
      stamp.contains("templates") && stamp["templates"].is_object() ? &stamp["templates"] : nullptr;
  if (stamped == nullptr) throw Error((root / kTemplatesStamp).string() + ": no templates\n");
  int changed = 0;
  for (const codegen::TemplateEntry* e : codegen::Templates()) {
    const fs::path override_path = root / (e->name + ".tmpl");
    std::error_code ec;
    // Only built-ins that have an override file are checked; the error_code keeps a filesystem
    // error from throwing and counts it as no file.
    if (!fs::is_regular_file(override_path, ec)) continue;
    auto it = stamped->find(e->name);
    std::string old_hash =
        it != stamped->end() && it->is_object() && it->contains("hash") && (*it)["hash"].is_string()
            ? (*it)["hash"].get<std::string>()
            : "";
    // A missing, malformed or non-string hash reads as "", which can never match, so it reaches
    // the new-built-in branch below.
    if (old_hash == codegen::ContentId(e->source)) continue;
    ++changed;
    const fs::path base_path = root / kTemplatesBase / (e->name + ".tmpl");
    if (old_hash.empty()) {
      out << e->name << ": not in the exported set (new built-in)\n";
      // With no old text, the diff shows the whole current built-in as added.
      out << codegen::UnifiedDiff(nullptr, e->source, e->name + ".tmpl");
    } else if (fs::is_regular_file(base_path, ec)) {
      std::string base = Read(base_path);
      out << e->name << ": the built-in changed since export\n";
      out << codegen::UnifiedDiff(&base, e->source, e->name + ".tmpl");
    } else {
      out << e->name << ": the built-in changed since export (its exported text is missing)\n";
    }
  }
  // The second pass goes over stamped names to find overrides left without a built-in.
  for (const auto& [name, value] : stamped->items()) {
    std::error_code ec;
    // Only a stamped name is joined to the folder, and only one the registry's rules allow.
    if (codegen::FindTemplate(name) == nullptr && codegen::IsTemplateName(name) &&
        fs::is_regular_file(root / (name + ".tmpl"), ec)) {
      out << name << ": no longer a built-in template; its override is not used\n";
      ++changed;
    }
  }
  // Any change or stale override gives status 1, as `check` promises in its help.
  return changed > 0 ? 1 : 0;
}

void AddTemplatesCommand(Cli& cli) {
  CLI::App* templates =
      cli.root().add_subcommand("templates", "列出、查看、导出和检查生成代码所用的节模板");
  // Exactly one of list, show, export or check must follow `templates`.
  templates->require_subcommand(1);
  // Only vantor::Error is caught; a message gets a newline added if it lacks one. Standard output
  // is flushed whether or not the action failed.
  auto guarded = [&cli](const std::function<int()>& run) {
    try {
      cli.SetStatus(run());
    } catch (const Error& e) {
      std::string message = e.what();
      if (message.empty() || message.back() != '\n') message += '\n';
      cli.err() << message;
      cli.SetStatus(1);
    }
    cli.out().flush();
  };
  struct Args {
    std::string name, dir;
  };
  // One Args serves show, export and check; export and check share `dir`, which is harmless
  // because only one sub-command runs per invocation.
  auto args = std::make_shared<Args>();
  templates->add_subcommand("list", "列出每个模板的名称和说明")->callback([&cli, guarded] {
    guarded([&cli] { return ListTemplates(cli.out()); });
  });
  CLI::App* show = templates->add_subcommand("show", "输出一个内置模板的文本和它的数据字段");
  show->add_option("name", args->name, "模板名称（FAMILY/SECTION）")->required();
  show->callback([&cli, guarded, args] {
    guarded([&cli, args] { return ShowTemplate(args->name, cli.out()); });
  });
  CLI::App* exp = templates->add_subcommand(
      "export", "把每个内置模板写成DIR/FAMILY/SECTION.tmpl，并写入记录版本和模板散列的" +
                    std::string(kTemplatesStamp));
  exp->add_option("dir", args->dir, "模板文件夹")->required();
  exp->callback([&cli, guarded, args] {
    guarded([&cli, args] { return ExportTemplates(args->dir, cli.out()); });
  });
  CLI::App* check = templates->add_subcommand(
      "check", "列出导出后内置模板已改变的覆盖模板及其改变（统一diff）；有改变时以状态1结束");
  check->add_option("dir", args->dir, "模板文件夹")->required();
  check->callback([&cli, guarded, args] {
    guarded([&cli, args] { return CheckTemplates(args->dir, cli.out()); });
  });
}

}  // namespace vantor::cmd
