/*
 * Creates a new description folder from built-in starter files. Init first checks the project name
 * against a DNS-label rule, then checks that the target folder does not exist yet. It then
 * registers a one-off StarterGenerator with a GeneratorRegistry, which renders six YAML files from
 * templates declared with VANTOR_BUILTIN_TEMPLATE. Text gives every template the single value
 * Name, so only project.yaml changes between runs. The starter files refer to one another by name,
 * so they are consistent only as a set.
 */
#include "descriptions/init.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "base/error.h"
#include "codegen/generator.h"
#include "codegen/template_registry.h"

namespace vantor::descriptions {
namespace {

// The project name becomes Go module paths, Kubernetes names and file names: the strictest of
// them, a DNS label, is asked of it here, so that every generator takes the folder.
bool IsStarterName(const std::string& name) {
  // Worked cases: "shop-api" passes, "9shop" fails on its first character, "shop-" on its last,
  // and a 64-character name on length. The empty check comes first, so name[0] and name.back() are
  // never read on an empty string.
  if (name.empty() || name.size() > 63 || !(name[0] >= 'a' && name[0] <= 'z')) return false;
  if (name.back() == '-') return false;
  for (char c : name) {
    // Only lower-case ASCII letters, digits and '-' pass anywhere in the name; consecutive hyphens
    // are accepted.
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

// The only placeholder in this template is {{.Name}}; the other starter templates have none, but
// they are rendered through the same data.
constexpr char kStarterProject[] = R"(version: v1
kind: Project
metadata:
  name: {{.Name}}
  title: {{.Name}}
  description: What the {{.Name}} service does
  version: 0.1.0
  repository: example.com/{{.Name}}
  contact:
    name: Your Name
    email: you@example.com
    home: https://example.com
  license:
    name: Apache 2.0
    url: https://www.apache.org/licenses/LICENSE-2.0.html
  docs:
    description: The API of {{.Name}}
    url: https://example.com/docs
)";
// Each section name passed to Text in Gen repeats the tail of the name registered here, for
// example starter-project for descriptions/starter-project.
VANTOR_BUILTIN_TEMPLATE(kStarterProject, "descriptions/starter-project",
                        "vantor init: the starter project.yaml, named after the project");
constexpr char kStarterAttribute[] = R"(version: v1
kind: Attribute
metadata:
  name: noteId
  description: The note's identity
  type:
    primitive: int64
)";
VANTOR_BUILTIN_TEMPLATE(kStarterAttribute, "descriptions/starter-attribute",
                        "vantor init: the starter attribute noteId");
constexpr char kStarterSchema[] = R"(version: v1
kind: Schema
metadata:
  name: note
  description: A note
  attributes:
  - ref: noteId
    name: id
    required: true
  - name: title
    description: The note's title
    required: true
  - name: content
    description: What the note says
)";
VANTOR_BUILTIN_TEMPLATE(kStarterSchema, "descriptions/starter-schema",
                        "vantor init: the starter schema note");
constexpr char kStarterService[] = R"(version: v1
kind: Service
metadata:
  name: note
  description: Notes
)";
VANTOR_BUILTIN_TEMPLATE(kStarterService, "descriptions/starter-service",
                        "vantor init: the starter service note");
constexpr char kStarterMethod[] = R"(version: v1
kind: Method
metadata:
  name: createNote
  type: command
  description: Creates a note
  payload:
  - name: title
    required: true
  - name: content
  result:
  - name: note
    type:
      schema: note
)";
VANTOR_BUILTIN_TEMPLATE(kStarterMethod, "descriptions/starter-method",
                        "vantor init: the starter method createNote");
// The starter files name each other. The schema's ref noteId is the attribute file, the method's
// result schema note is the schema file, and this file names service note and method createNote.
// Renaming one means renaming the others.
constexpr char kStarterHttpApi[] = R"(version: v1
kind: HttpApi
metadata:
  service: note
  path: /notes
  endpoints:
  - method: createNote
    route:
      post: ""
    responses:
    - code: 201
      description: The note is created
)";
VANTOR_BUILTIN_TEMPLATE(kStarterHttpApi, "descriptions/starter-http-api",
                        "vantor init: the starter HTTP API of the note service");

// The starter files are templates of the project's name alone.
codegen::File Text(std::string path, std::string section_name, const char* source,
                   const std::string& name) {
  // Name is the only entry, so any other key a template uses has no value.
  codegen::Map data;
  data.entries["Name"] = name;
  codegen::SectionTemplate section;
  section.Name = std::move(section_name);
  section.Source = source;
  section.Data = std::move(data);
  codegen::File f;
  f.RelativePath = std::move(path);
  f.SectionTemplates.push_back(std::move(section));
  // A file already at the path is left as it is; Init has already refused a folder that exists.
  f.SkipExist = true;
  return f;
}

class StarterGenerator : public codegen::Generator {
 public:
  explicit StarterGenerator(std::string name) : name_(std::move(name)) {}

  std::string GeneratorName() const override { return "Init"; }

  // The model roots are ignored: the file list is fixed and depends only on name_.
  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>&) override {
    // The paths are relative to the folder handed to Generate, and subfolders such as
    // services/note/methods come from the paths themselves.
    return {
        Text("project.yaml", "starter-project", kStarterProject, name_),
        Text("attributes/noteId.yaml", "starter-attribute", kStarterAttribute, name_),
        Text("schemas/note.yaml", "starter-schema", kStarterSchema, name_),
        Text("services/note/service.yaml", "starter-service", kStarterService, name_),
        Text("services/note/methods/createNote.yaml", "starter-method", kStarterMethod, name_),
        Text("api/http/note.yaml", "starter-http-api", kStarterHttpApi, name_),
    };
  }

 private:
  std::string name_;
};

}  // namespace

std::vector<std::string> Init(const std::string& drumes_root, const std::string& name,
                              std::ostream& notices, const std::string& templates) {
  // The name is checked before the filesystem is touched, and both checks run before any generator
  // does, so a refusal writes nothing.
  if (!IsStarterName(name)) {
    throw Error("项目名称 \"" + name +
                "\" 不能用作新的描述文件夹：只能由小写字母、数字和\"-\"组成，以字母开头，"
                "不以\"-\"结尾，最长63个字符");
  }
  // drumes_root must end with its separator: "/work/" + "shop" gives "/work/shop".
  const std::string folder = drumes_root + name;
  struct stat st;
  // Init goes on only when lstat fails with ENOENT. A path that exists (a dangling symlink counts,
  // since lstat does not follow it) or any other lstat error throws.
  if (lstat(folder.c_str(), &st) == 0 || errno != ENOENT) {
    throw Error("描述文件夹 " + folder + " 已经存在，init 只创建新的文件夹");
  }
  codegen::GeneratorRegistry registry;
  // The override folder is given to the registry before the generator is registered and Generate
  // runs.
  registry.SetTemplates(templates);
  registry.RegisterGenerator(std::make_unique<StarterGenerator>(name));
  // The roots list is empty because StarterGenerator reads no model.
  return registry.Generate({}, folder, notices);
}

}  // namespace vantor::descriptions
