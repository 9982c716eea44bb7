#pragma once
// Builds the OpenAPI 2.0 document of a finalized model root. As it goes it names the response
// body schemas for the document (the model schemas are renamed) and fills the run's definitions.
#include <optional>
#include <string>
#include <vector>

#include "dsl/expr/attribute.h"
#include "dsl/expr/root.h"
#include "openapi/document.h"
#include "openapi/schema.h"
#include "run/model_check.h"

namespace vantor::openapi {

// The document of `root`, or none for an absent root. Throws Error, naming the endpoint and the
// parameter, for a path, query or header parameter OpenAPI 2.0 cannot type (an object, a map or
// a schema).
std::optional<V2> NewV2(dsl::expr::RootExpr* root, Definitions& definitions);

// What building the document refuses of each endpoint (the types of its parameters and headers),
// one check per endpoint (run/model_check.h), building into one document as NewV2 does.
run::ModelChecks EndpointChecks(const dsl::expr::RootExpr& root);

// The document's definitions: a copy of every schema in `definitions` (media and links left out).
void SetDefinitions(V2& doc, const Definitions& definitions);

// False exactly when "swagger:generate" is present with the first value "false".
bool MustGenerate(const dsl::expr::MetaExpr& meta);

// The "x-" keys under prefix (":" added when missing), each with its first value decoded as JSON
// (objects with sorted keys), or kept as text when it is not JSON.
ExtensionMap ExtensionsFromExprWithPrefix(const dsl::expr::MetaExpr& meta, std::string prefix);

// The tags "swagger:tag:NAME" of the metadata, in key order, with their descriptions, external
// documents and extensions.
std::vector<Tag> TagsFromExpr(const dsl::expr::MetaExpr& meta);

}  // namespace vantor::openapi
