#pragma once
// Runs a parsed template over data.
#include <string>
#include <vector>

#include "codegen/template_tree.h"
#include "codegen/value.h"

namespace vantor::codegen::template_internal {

// `funcs` is indexed like tree.func_names. Throws vantor::Error on data that does not fit.
void ExecuteTree(const Tree& tree, const std::vector<TemplateFunc>& funcs, const Value& data,
                 std::string& out, bool strict = false);

// Appends the printed form of `v`.
void Print(const Value& v, std::string& out);

}  // namespace vantor::codegen::template_internal
