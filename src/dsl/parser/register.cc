/*
 * Registers the four description parsers with the context. All four share the same root, folder,
 * file reader and report, so every parser reads into one model and records into one report.
 */
#include "dsl/parser/register.h"

#include <memory>

#include "dsl/parser/http_api_parser.h"
#include "dsl/parser/project_parser.h"
#include "dsl/parser/schema_parser.h"
#include "dsl/parser/service_parser.h"

namespace vantor::dsl::parser {

void RegisterParsers(dsl::DslContext& ctx, expr::RootExpr* root, const std::string& drume_dir,
                     const FileReader& files, ReadReport* report) {
  ctx.RegisterParser(std::make_unique<ProjectParser>(root, drume_dir, files, report));
  ctx.RegisterParser(std::make_unique<SchemaParser>(root, drume_dir, files, report));
  ctx.RegisterParser(std::make_unique<ServiceParser>(root, drume_dir, files, report));
  ctx.RegisterParser(std::make_unique<HttpApiParser>(root, drume_dir, files, report));
}

}  // namespace vantor::dsl::parser
