#pragma once
// The functions every template has unless its function map replaces them.
#include <string>

#include "codegen/value.h"

namespace vantor::codegen::template_internal {

struct Builtin {
  TemplateFunc fn;
  int min_args;
  int max_args;  // -1: no limit
};

// nullptr when `name` is not built in.
const Builtin* FindBuiltin(const std::string& name);

// "text", "int", "list", ... for messages.
const char* KindName(const Value& v);

}  // namespace vantor::codegen::template_internal
