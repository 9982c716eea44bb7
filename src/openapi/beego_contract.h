#pragma once
// The document of the service the Go family generates on beego (`gen openapi --port beego`):
// what that service really sends and accepts, rather than the description's own HTTP design.
#include "dsl/expr/root.h"
#include "openapi/document.h"
#include "openapi/schema.h"

namespace vantor::openapi {

// Rewrites `doc`, built from `root` by NewV2, into the beego service's contract:
// - every answer is HTTP 200 with the JSON envelope {code, msg, data}: code 0 and the method's
//   data on success, another code and a message otherwise (no data then);
// - the data of create/update/remove/get + entity is the entity, of list + entity
//   {count, <entity>s}, of any other method nothing (null);
// - a command's body is its input struct: nested schemas' members at the top level, lists as
//   they are, path and query parameters left out;
// - JSON only, and no API-level error responses.
// - a list, object or reference member of a definition may be null (Go's nil).
// The document's definitions are set from `definitions`, which gains the new ones.
void ToBeegoContract(V2& doc, dsl::expr::RootExpr& root, Definitions& definitions);

}  // namespace vantor::openapi
