#pragma once
// `vantor validate`: reads a whole description folder the way a generation run does, but records
// every problem with its position instead of stopping at the first, then checks what only the
// whole folder shows (files nothing refers to, schemas nothing uses). Nothing is written.
#include <cstddef>
#include <string>
#include <vector>

#include "dsl/engine/file_reader.h"
#include "dsl/parser/read_report.h"

namespace vantor::validate {

struct Counts {
  size_t schemas = 0;
  size_t attribute_files = 0;
  size_t services = 0;
  size_t methods = 0;
  size_t http_services = 0;
  size_t endpoints = 0;
};

struct Outcome {
  std::vector<dsl::parser::Diagnostic> diagnostics;  // sorted by file and position
  Counts counts;
};

// drume_dir: the description root followed directly by the folder's name.
Outcome Validate(const std::string& drume_dir, const dsl::FileReader& files = dsl::DiskFiles());

// One problem a line, "FILE:LINE:COL: message" ("FILE:LINE:COL: warning: message" for a
// warning), or, when there is none, one line of counts. With strict, warnings count as errors.
std::string FormatText(const Outcome& outcome, const std::string& drume_dir, bool strict);
// A JSON array of {file, line, column, severity, message}.
std::string FormatJson(const Outcome& outcome, bool strict);
// 1 when there is an error (or, with strict, a warning), else 0.
int ExitStatus(const Outcome& outcome, bool strict);

}  // namespace vantor::validate
