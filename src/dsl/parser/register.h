#pragma once
// Start-up registration of the description parsers.
#include <string>

#include "dsl/engine/engine.h"
#include "dsl/engine/file_reader.h"
#include "dsl/expr/root.h"

namespace vantor::dsl::parser {

// Registers ProjectParser, SchemaParser, ServiceParser and HttpApiParser, in this order, reading
// the description folder drume_dir (the description root followed directly by the folder's name)
// into root through `files`, which must outlive the context.
void RegisterParsers(dsl::DslContext& ctx, expr::RootExpr* root, const std::string& drume_dir,
                     const FileReader& files = DiskFiles());

}  // namespace vantor::dsl::parser
