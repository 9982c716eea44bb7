#pragma once
// pkg/infrastructure/pg/models/<name>.go: the go-pg model of an entity, one field per top-level
// member after a tableName field that names the table and its alias.
#include <string>

#include "base/arena.h"
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/domain/common/model.h"

namespace vantor::go_service::domain::pg {

// Whether a member is stored as a PostgreSQL array (go-pg's "array" tag): a list of primitive
// values. A list of objects, lists or maps is stored as JSON, as go-pg does by default.
bool IsPgArray(const dsl::DataType* type);

// The model's fields: tableName naming the table and its alias, then the top-level members.
dsl::expr::Object* ModelFields(const dsl::expr::SchemaExpr& schema, Arena& arena);

codegen::File ModelFile(const common::ModelData& data);

}  // namespace vantor::go_service::domain::pg
