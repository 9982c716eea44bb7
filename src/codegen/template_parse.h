#pragma once
// Builds the tree of a template from its tokens.
#include <memory>
#include <string>

#include "codegen/template_tree.h"

namespace vantor::codegen::template_internal {

// Throws vantor::Fault when the source does not parse.
std::shared_ptr<const Tree> ParseTree(const std::string& name, const std::string& source);

}  // namespace vantor::codegen::template_internal
