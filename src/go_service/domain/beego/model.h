#pragma once
// pkg/infrastructure/beego/models/<name>.go: the beego ORM model of an entity, one field per leaf
// member of the flattened schema, each tagged with its path in the domain entity.
#include <string>

#include "base/arena.h"
#include "codegen/file.h"
#include "dsl/expr/root.h"
#include "go_service/domain/common/model.h"

namespace vantor::go_service::domain::beego {

// The model's fields: every leaf of the flattened schema, tagged with its path in the entity.
dsl::expr::Object* ModelFields(const dsl::expr::SchemaExpr& schema, Arena& arena);

codegen::File ModelFile(const common::ModelData& data);

}  // namespace vantor::go_service::domain::beego
