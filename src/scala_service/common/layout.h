#pragma once
// Where a Scala file of the family goes: its package (com.orvane.P[.S]. ...) and its path
// ([F/]src/main/scala/com/orvane/P[/S]/...), P being the project name without "-", S the
// sub-project name without "-" and F the folder "project-subproject". Every value that becomes a
// package segment or a folder is checked here, so no file leaves the output folder and no
// package reads "com.orvane..domain".
#include <string>

#include "dsl/expr/root.h"

namespace vantor::scala_service::common {

class Layout {
 public:
  // Throws Error naming the value when the project name is empty or does not give a package name,
  // or when the sub-project name (may be empty) does not give one or is not a plain folder name.
  Layout(const dsl::expr::RootExpr& root, const std::string& sub_project);

  // "com.orvane.P[.S]." + tail; `tail` is dot-separated ("actor.behaviors.domain").
  std::string Package(const std::string& tail) const;
  // "[F/]src/main/scala/com/orvane/P[/S]/" + tail with its dots as "/" + "/" + file.
  std::string Path(const std::string& tail, const std::string& file) const;

  // "[F/]" + file: a file of the project's folder itself (pom.xml, src/main/resources/...).
  std::string ProjectFile(const std::string& file) const;
  // "com.orvane.P[.S]": the package the project's own entry point lies in.
  std::string BasePackage() const;

  bool HasSubProject() const { return !s_.empty(); }

 private:
  std::string p_, s_, f_;
};

// A parent module or path of the options (one package segment, or empty): returned as it is;
// throws Error naming `what` otherwise.
const std::string& CheckedModule(const std::string& what, const std::string& module);

// tail + "." + module, or tail when the module is empty.
std::string WithModule(const std::string& tail, const std::string& module);

}  // namespace vantor::scala_service::common
