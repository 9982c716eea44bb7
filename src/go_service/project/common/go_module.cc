/*
 * Builds the generated project's go.mod, an empty go.sum and, when the support library is vantor's
 * own, a copy of each of its embedded files under kSupportLibraryFolder. GoModFile turns
 * kModuleVersions plus the support library into require entries, sorts them by path and fills
 * kGoModContent. The replace line appears only when CarriesSupportLibrary holds, and it points the
 * library at the carried folder. Every module path goes through ModToken before it reaches a
 * template.
 */
#include "go_service/project/common/go_module.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "codegen/golang/naming.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"
#include "go_service/project/support_library.h"

namespace vantor::go_service::project::common {
namespace {

// Each require entry prints its comment lines first, then its path and version. The replace block
// is emitted only when .replace is true.
constexpr char kGoModContent[] = R"(module {{.module}}

go 1.19

require (
{{- range .requires}}
{{- range .comment}}
	// {{.}}
{{- end}}
	{{.path}} {{.version}}
{{- end}}
)
{{- if .replace}}

replace {{.library}} => ./{{.folder}}
{{- end}}
)";
VANTOR_BUILTIN_TEMPLATE(
    kGoModContent, "go/go-mod-content",
    "go.mod: the module path, its requirements and the replace of a carried library");

// The placeholder version of a support library vantor does not carry, and what go.mod says of it.
constexpr char kPlaceholderVersion[] = "v0.0.0";
// Attached only when the library is not carried. A carried library still gets kPlaceholderVersion,
// but the replace line stands in for it.
const char* const kPlaceholderComment[] = {
    "The support library is your own (VANTOR_GO_SUPPORT_LIBRARY): v0.0.0 is a placeholder;",
    "put the version to build with here, or replace the module by its folder.",
};

// A module path as a go.mod token: bare when it is made of the characters module paths use,
// otherwise a quoted string, so that any repository value still gives a file Go can read.
std::string ModToken(const std::string& path) {
  // Bare only for a non-empty path made of letters, digits and . / - _ ~ + with no "//". For
  // example, "example.com/x/svc" stays as is, while "my svc" or "a//b" becomes a quoted Go string;
  // an empty path is quoted too.
  const bool bare = !path.empty() && std::all_of(path.begin(), path.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '/' || c == '-' || c == '_' || c == '~' || c == '+';
  }) && path.find("//") == std::string::npos;
  return bare ? path : "\"" + codegen::golang::GoStringContent(path) + "\"";
}

// One require entry as the template reads it: the path as a token, the version verbatim, and the
// comment lines, which are empty by default.
codegen::Map Require(const std::string& path, const std::string& version,
                     codegen::List comment = {}) {
  codegen::Map m;
  m.entries["path"] = ModToken(path);
  m.entries["version"] = version;
  m.entries["comment"] = std::move(comment);
  return m;
}

}  // namespace

bool CarriesSupportLibrary(const Settings& settings) {
  return settings.support_library == kDefaultSupportLibrary;
}

codegen::File GoModFile(const dsl::expr::ProjectExpr& project, const Settings& settings) {
  const bool carried = CarriesSupportLibrary(settings);
  std::vector<std::pair<std::string, codegen::Map>> modules;
  for (const ModuleVersion& m : kModuleVersions) {
    modules.emplace_back(m.path, Require(m.path, m.version));
  }
  codegen::List comment;
  if (!carried) comment.assign(std::begin(kPlaceholderComment), std::end(kPlaceholderComment));
  // The support library is always required at the placeholder version, whether it is carried or
  // not.
  modules.emplace_back(settings.support_library,
                       Require(settings.support_library, kPlaceholderVersion, std::move(comment)));
  // In the order `go mod tidy` keeps them.
  std::stable_sort(modules.begin(), modules.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  codegen::List list;
  // Only the sorted maps reach the template. The raw paths served only as sort keys, so bare and
  // quoted tokens both sort by their unquoted text, and stable_sort keeps equal paths in the order
  // they were added.
  for (auto& [path, require] : modules) list.push_back(std::move(require));

  codegen::Map data;
  data.entries["module"] = ModToken(project.Repository);
  data.entries["requires"] = std::move(list);
  // library and folder are printed only when replace is true, giving for example "replace
  // <library> => ./third_party/drumelib".
  data.entries["replace"] = carried;
  data.entries["library"] = ModToken(settings.support_library);
  data.entries["folder"] = kSupportLibraryFolder;
  return TextFile("go.mod", {Section("go-mod-content", kGoModContent, std::move(data))});
}

codegen::File GoSumFile() { return TextFile("go.sum", {}); }

namespace {

// Each file of the support library the project carries, as it is built into vantor.
constexpr char kSupportLibraryFile[] = "{{.text}}";
VANTOR_BUILTIN_TEMPLATE(kSupportLibraryFile, "go/support-library-file",
                        "one file of the support library a Go project carries in third_party/");

}  // namespace

std::vector<codegen::File> SupportLibraryFiles() {
  std::vector<codegen::File> files;
  for (const SupportLibraryFile& f : EmbeddedSupportLibrary()) {
    const std::string name(f.name);
    const std::string path = std::string(kSupportLibraryFolder) + "/" + name;
    codegen::Map data;
    data.entries["text"] = std::string(f.bytes);
    std::vector<codegen::SectionTemplate> sections = {
        Section("support-library-file", kSupportLibraryFile, std::move(data))};
    // Only names longer than ".go" that end in it count as Go files. "log.go" goes through GoFile,
    // while "README", or a name that is just ".go", goes through TextFile.
    const bool go = name.size() > 3 && name.compare(name.size() - 3, 3, ".go") == 0;
    files.push_back(go ? GoFile(path, std::move(sections)) : TextFile(path, std::move(sections)));
  }
  return files;
}

}  // namespace vantor::go_service::project::common
