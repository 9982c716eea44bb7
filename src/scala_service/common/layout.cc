/*
 * Derives the package and path of each generated Scala file from the project name and an optional
 * sub-project name, both checked once in the constructor. The constructor keeps three parts: p_ is
 * the project name without dashes, s_ is the sub-project name without dashes, and f_ is the folder
 * "project-subproject". Without a sub-project, s_ and f_ stay empty and every accessor leaves out
 * their segment. With project "my-app" and sub-project "api", Package("domain") ends in
 * ".myapp.api.domain" and Path begins with "my-app-api/src/main/scala/".
 */
#include "scala_service/common/layout.h"

#include "base/error.h"
#include "codegen/naming.h"
#include "codegen/scala/naming.h"

namespace vantor::scala_service::common {
namespace {

std::string WithoutDashes(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c != '-') out += c;
  }
  return out;
}

// A folder name made of ASCII letters, digits, "-" and "_" (no separator, no "..").
bool IsPlainFolderName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string Slashed(const std::string& dotted) {
  std::string out = dotted;
  for (char& c : out) {
    if (c == '.') c = '/';
  }
  return out;
}

}  // namespace

Layout::Layout(const dsl::expr::RootExpr& root, const std::string& sub_project) {
  const std::string project = root.Project ? root.Project->Name : "";
  if (project.empty()) {
    throw Error("项目名称为空，无法确定Scala包名；请在项目描述的metadata.name中写上项目名称");
  }
  // Dashes are dropped before the package check, so "my-app" becomes "myapp".
  p_ = WithoutDashes(project);
  codegen::scala::RequirePackageSegment(
      "项目名称 \"" + codegen::Printable(project) + "\" 去掉“-”后的", p_);
  if (sub_project.empty()) return;
  // The raw project name is checked as a folder name only here, because only with a sub-project
  // does it become part of the folder f_.
  if (!IsPlainFolderName(sub_project) || !IsPlainFolderName(project)) {
    throw Error("子模块名称 \"" + codegen::Printable(sub_project) +
                "\" 不能用作文件夹名称（只能含英文字母、数字、“-”和“_”）");
  }
  s_ = WithoutDashes(sub_project);
  codegen::scala::RequirePackageSegment(
      "子模块名称 \"" + codegen::Printable(sub_project) + "\" 去掉“-”后的", s_);
  f_ = project + "-" + sub_project;
}

std::string Layout::Package(const std::string& tail) const {
  return "com.orvane." + p_ + (s_.empty() ? "" : "." + s_) + "." + tail;
}

std::string Layout::ProjectFile(const std::string& file) const {
  return (f_.empty() ? "" : f_ + "/") + file;
}

std::string Layout::BasePackage() const {
  return "com.orvane." + p_ + (s_.empty() ? "" : "." + s_);
}

std::string Layout::Path(const std::string& tail, const std::string& file) const {
  return (f_.empty() ? "" : f_ + "/") + "src/main/scala/com/orvane/" + p_ +
         (s_.empty() ? "" : "/" + s_) + "/" + Slashed(tail) + "/" + file;
}

const std::string& CheckedModule(const std::string& what, const std::string& module) {
  // An empty module is allowed and returned as it is. Otherwise the result is the reference
  // RequirePackageSegment returns after its check.
  if (module.empty()) return module;
  return codegen::scala::RequirePackageSegment(what, module);
}

std::string WithModule(const std::string& tail, const std::string& module) {
  return module.empty() ? tail : tail + "." + module;
}

}  // namespace vantor::scala_service::common
