#include "descriptions/init.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "base/error.h"
#include "codegen/generator.h"

namespace vantor::descriptions {
namespace {

// The project name becomes Go module paths, Kubernetes names and file names: the strictest of
// them, a DNS label, is asked of it here, so that every generator takes the folder.
bool IsStarterName(const std::string& name) {
  if (name.empty() || name.size() > 63 || !(name[0] >= 'a' && name[0] <= 'z')) return false;
  if (name.back() == '-') return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

codegen::File Text(std::string path, std::string text) {
  codegen::SectionTemplate section;
  section.Name = "init";
  section.Source = std::move(text);
  codegen::File f;
  f.RelativePath = std::move(path);
  f.SectionTemplates.push_back(std::move(section));
  f.SkipExist = true;
  return f;
}

class StarterGenerator : public codegen::Generator {
 public:
  explicit StarterGenerator(std::string name) : name_(std::move(name)) {}

  std::string GeneratorName() const override { return "Init"; }

  std::vector<codegen::File> Gen(const std::vector<dsl::Root*>&) override {
    return {
        Text("project.yaml",
             "version: v1\n"
             "kind: Project\n"
             "metadata:\n"
             "  name: " +
                 name_ +
                 "\n"
                 "  title: " +
                 name_ +
                 "\n"
                 "  description: What the " +
                 name_ +
                 " service does\n"
                 "  version: 0.1.0\n"
                 "  repository: example.com/" +
                 name_ +
                 "\n"
                 "  contact:\n"
                 "    name: Your Name\n"
                 "    email: you@example.com\n"
                 "    home: https://example.com\n"
                 "  license:\n"
                 "    name: Apache 2.0\n"
                 "    url: https://www.apache.org/licenses/LICENSE-2.0.html\n"
                 "  docs:\n"
                 "    description: The API of " +
                 name_ +
                 "\n"
                 "    url: https://example.com/docs\n"),
        Text("attributes/noteId.yaml",
             "version: v1\n"
             "kind: Attribute\n"
             "metadata:\n"
             "  name: noteId\n"
             "  description: The note's identity\n"
             "  type:\n"
             "    primitive: int64\n"),
        Text("schemas/note.yaml",
             "version: v1\n"
             "kind: Schema\n"
             "metadata:\n"
             "  name: note\n"
             "  description: A note\n"
             "  attributes:\n"
             "  - ref: noteId\n"
             "    name: id\n"
             "    required: true\n"
             "  - name: title\n"
             "    description: The note's title\n"
             "    required: true\n"
             "  - name: content\n"
             "    description: What the note says\n"),
        Text("services/note/service.yaml",
             "version: v1\n"
             "kind: Service\n"
             "metadata:\n"
             "  name: note\n"
             "  description: Notes\n"),
        Text("services/note/methods/createNote.yaml",
             "version: v1\n"
             "kind: Method\n"
             "metadata:\n"
             "  name: createNote\n"
             "  type: command\n"
             "  description: Creates a note\n"
             "  payload:\n"
             "  - name: title\n"
             "    required: true\n"
             "  - name: content\n"
             "  result:\n"
             "  - name: note\n"
             "    type:\n"
             "      schema: note\n"),
        Text("api/http/note.yaml",
             "version: v1\n"
             "kind: HttpApi\n"
             "metadata:\n"
             "  service: note\n"
             "  path: /notes\n"
             "  endpoints:\n"
             "  - method: createNote\n"
             "    route:\n"
             "      post: \"\"\n"
             "    responses:\n"
             "    - code: 201\n"
             "      description: The note is created\n"),
    };
  }

 private:
  std::string name_;
};

}  // namespace

std::vector<std::string> Init(const std::string& drumes_root, const std::string& name,
                              std::ostream& notices) {
  if (!IsStarterName(name)) {
    throw Error("项目名称 \"" + name +
                "\" 不能用作新的描述文件夹：只能由小写字母、数字和\"-\"组成，以字母开头，"
                "不以\"-\"结尾，最长63个字符");
  }
  const std::string folder = drumes_root + name;
  struct stat st;
  if (lstat(folder.c_str(), &st) == 0 || errno != ENOENT) {
    throw Error("描述文件夹 " + folder + " 已经存在，init 只创建新的文件夹");
  }
  codegen::GeneratorRegistry registry;
  registry.RegisterGenerator(std::make_unique<StarterGenerator>(name));
  return registry.Generate({}, folder, notices);
}

}  // namespace vantor::descriptions
