#include "codegen/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "codegen/naming.h"
#include "codegen/template.h"
#include "dsl/engine/error.h"

namespace vantor::codegen {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void FailErrno(const std::string& op, const std::string& path) {
  throw Error(op + " " + path + ": " + std::strerror(errno));
}

// The file's absolute, normalised path; refuses any relative path that would leave `dir`.
fs::path TargetPath(const std::string& dir, const std::string& relative) {
  fs::path base = fs::absolute(dir).lexically_normal();
  fs::path rel(relative);
  if (relative.empty() || rel.is_absolute()) {
    throw Error("生成文件路径不合法: \"" + relative + "\" 必须是输出目录内的相对路径");
  }
  fs::path target = (base / rel).lexically_normal();
  fs::path inside = target.lexically_relative(base);
  if (inside.empty() || *inside.begin() == ".." || inside == ".") {
    throw Error("生成文件路径不合法: \"" + relative + "\" 超出了输出目录 " + base.string());
  }
  return target;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) FailErrno("open", p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) FailErrno("read", p.string());
  return ss.str();
}

void MakeDirs(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw Error("mkdir " + dir.string() + ": " + ec.message());
}

// Replaces `target` with `content` through a temporary file in the same folder, so a failure
// never leaves a half-written file behind.
void WriteAtomically(const fs::path& target, const std::string& content) {
  std::string tmpl =
      (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) FailErrno("open", tmpl);
  mode_t mode = 0644;
  struct stat st;
  if (stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int saved = errno;
      close(fd);
      unlink(tmpl.c_str());
      errno = saved;
      FailErrno("write", target.string());
    }
    done += static_cast<size_t>(n);
  }
  if (fchmod(fd, mode) != 0 || close(fd) != 0) {
    int saved = errno;
    unlink(tmpl.c_str());
    errno = saved;
    FailErrno("close", target.string());
  }
  if (rename(tmpl.c_str(), target.c_str()) != 0) {
    int saved = errno;
    unlink(tmpl.c_str());
    errno = saved;
    FailErrno("rename", target.string());
  }
}

FuncMap MakeBaseFuncs() {
  FuncMap m;
  m["comment"] = [](const List& args) -> Value {
    std::vector<std::string> elems;
    for (const Value& a : args) {
      if (const std::string* s = a.AsString()) {
        elems.push_back(*s);
      } else {
        throw Error("comment: 参数必须是文本");
      }
    }
    return Value(Comment(elems));
  };
  return m;
}

}  // namespace

const FuncMap& TemplateFuncs() {
  static const FuncMap base = MakeBaseFuncs();
  return base;
}

void SectionTemplate::Write(std::string& out, TemplateCache* cache) const {
  const codegen::FuncMap* funcs = &TemplateFuncs();
  codegen::FuncMap merged;
  if (!FuncMap.empty()) {
    merged = TemplateFuncs();
    for (const auto& [k, f] : FuncMap) merged[k] = f;
    funcs = &merged;
  }
  if (cache != nullptr) {
    cache->Get(Name, Source, *funcs).Execute(Data, out);
  } else {
    Template::Parse(Name, Source, *funcs).Execute(Data, out);
  }
}

std::vector<const SectionTemplate*> File::Section(const std::string& name) const {
  std::vector<const SectionTemplate*> found;
  for (const auto& s : SectionTemplates) {
    if (s.Name == name) found.push_back(&s);
  }
  return found;
}

std::string File::Render(const std::string& dir, std::ostream& notices,
                         TemplateCache* cache) const {
  fs::path target = TargetPath(dir, RelativePath);
  bool exists = Exists(target);
  if (SkipExist && exists) return "";

  // The whole new content is built in memory first: old text plus the appended sections,
  // finalised as one text. Only when all of that succeeded is the file replaced.
  std::string content;
  if (exists && !IsTrunc) content = ReadAll(target);
  for (const auto& section : SectionTemplates) section.Write(content, cache);

  const std::string abs = target.string();
  if (FinalizeFunc) content = FinalizeFunc(std::move(content), abs);

  MakeDirs(target.parent_path());
  WriteAtomically(target, content);
  if (!FinalizeFunc) notices << "没有可用于此文件:" << abs << "的代码格式化工具\n";
  return abs;
}

}  // namespace vantor::codegen
