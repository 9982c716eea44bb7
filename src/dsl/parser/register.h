#pragma once
// Start-up registration of the description parsers.
#include <string>

#include "dsl/engine/engine.h"
#include "dsl/engine/file_reader.h"
#include "dsl/expr/root.h"
#include "dsl/parser/read_report.h"

namespace vantor::dsl::parser {

// Registers ProjectParser, SchemaParser, ServiceParser and HttpApiParser, in this order, reading
// the description folder drume_dir (the description root followed directly by the folder's name)
// into root through `files`, which must outlive the context. With a report, the parsers record
// every problem they find there and read on (see ReadReport).
void RegisterParsers(dsl::DslContext& ctx, expr::RootExpr* root, const std::string& drume_dir,
                     const FileReader& files = DiskFiles(), ReadReport* report = nullptr);

}  // namespace vantor::dsl::parser
