#pragma once
// Helpers of the tests that render files into a scratch folder (codegen and its languages).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "codegen/file.h"

namespace vantor::codegen::testing {

inline std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

inline SectionTemplate Text(const std::string& name, const std::string& source,
                            Value data = Value()) {
  SectionTemplate s;
  s.Name = name;
  s.Source = source;
  s.Data = std::move(data);
  return s;
}

// A fresh scratch folder per test, and the notices Render prints.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantor-render-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::ostringstream notices_;
};

}  // namespace vantor::codegen::testing
