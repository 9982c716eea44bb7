#pragma once
// Small helpers the Go family's file builders share.
#include <string>
#include <utility>
#include <vector>

#include "codegen/file.h"
#include "codegen/golang/finalize.h"

namespace vantor::go_service {

inline codegen::SectionTemplate Section(std::string name, std::string source,
                                        codegen::Value data = {}) {
  codegen::SectionTemplate s;
  s.Name = std::move(name);
  s.Source = std::move(source);
  s.Data = std::move(data);
  return s;
}

// A Go file written only when nothing exists at its path yet.
inline codegen::File GoFile(std::string path, std::vector<codegen::SectionTemplate> sections) {
  return codegen::golang::NewGoFile(std::move(path), std::move(sections));
}

// A file of another kind (read-me, Dockerfile, YAML, script), written only when nothing exists at
// its path yet; no formatter handles it.
inline codegen::File TextFile(std::string path, std::vector<codegen::SectionTemplate> sections) {
  codegen::File f;
  f.RelativePath = std::move(path);
  f.SectionTemplates = std::move(sections);
  f.SkipExist = true;
  return f;
}

// Map data with the one key "name", the form most skeleton sections read.
inline codegen::Value NameData(const std::string& name) {
  codegen::Map m;
  m.entries["name"] = name;
  return m;
}

}  // namespace vantor::go_service
