#pragma once
// pkg/infrastructure/beego/models/<name>.go: the beego ORM model of an entity, one field per leaf
// member of the flattened schema, each tagged with its path in the domain entity.
#include <string>

#include "codegen/file.h"
#include "dsl/engine/arena.h"
#include "dsl/expr/root.h"
#include "korvo/domain/common/model.h"

namespace vantor::korvo::domain::beego {

// The model's fields: every leaf of the flattened schema, tagged with its path in the entity.
dsl::expr::Object* ModelFields(const dsl::expr::SchemaExpr& schema, Arena& arena);

codegen::File ModelFile(const common::ModelData& data);

}  // namespace vantor::korvo::domain::beego
