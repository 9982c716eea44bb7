#pragma once
// Reads "api/http": one file per HTTP service, named after it, exposing the methods of a service
// as endpoints with a route, parameters, an optional request body and declared responses.
#include <string>

#include "base/arena.h"
#include "dsl/engine/engine.h"
#include "dsl/expr/http.h"
#include "dsl/expr/root.h"
#include "dsl/parser/doc_node.h"
#include "dsl/parser/folder_parser.h"

namespace vantor::dsl::parser {

class HttpApiParser : public FolderParser {
 public:
  using FolderParser::FolderParser;
  // Errors: "解析httpApi错误，无效的service:%s", "duplicate wildcard \"%s\" in service base paths",
  // "每个endpoint必须有一个method属性", "解析httpApi错误，无效的method:%s",
  // "endpoint的body每个attribute必须有一个name属性", "每个endpoint必须有一个route属性", attribute
  // entry errors unchanged, values of the wrong shape (naming the file and key), listing and
  // reading errors.
  void Parse() override;
};

// The route of a route map: the last of get, head, post, put, delete, options, trace, connect and
// patch present gives the method in upper case and the path; none gives an empty route.
expr::RouteExpr* ExtractRouteExprFromRouteMetadata(Arena& arena, const DocNode& route);

// The parameters of an HTTP endpoint, an HTTP service or the root's HTTP part, created empty when
// missing; a mapped attribute is its own parameters; anything else has none (null).
expr::MappedAttributeExpr* Params(Arena& arena, dsl::Expression* expression);

}  // namespace vantor::dsl::parser
