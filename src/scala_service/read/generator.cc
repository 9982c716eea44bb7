/*
 * Generates the read model of the one schema named by the options. A DTO file comes first; with
 * any persistence framework, a DAO behaviour and its trait follow; with slick, so do the table
 * schema, the DAO and its DBIO actions. Every file is built from the same filtered fields and
 * layout.
 */
#include "scala_service/read/generator.h"

#include "dsl/expr/root.h"
#include "scala_service/common/fields.h"
#include "scala_service/common/layout.h"
#include "scala_service/common/model.h"
#include "scala_service/read/query.h"
#include "scala_service/read/slick.h"

namespace vantor::scala_service::read {
namespace {

namespace expr = dsl::expr;

constexpr char kWhat[] = "读模型";
constexpr char kSlick[] = "slick";

}  // namespace

Generator::Generator(const Options& options)
    : modelName_(options.model_name),
      subProjectName_(options.sub_project_name),
      persistenceFramework_(options.persistence_framework) {}

std::vector<codegen::File> Generator::Gen(const std::vector<dsl::Root*>& roots) {
  std::vector<codegen::File> files;
  for (dsl::Root* r : roots) {
    auto* root = dynamic_cast<expr::RootExpr*>(r);
    if (root == nullptr) continue;
    // Finding the schema, checking it and taking its object all pass the same label, kWhat.
    const expr::SchemaExpr& schema = common::FindSchema(*root, modelName_, kWhat);
    common::CheckSchema(schema, kWhat);
    const expr::Object& object = common::SchemaObject(schema, kWhat);
    const common::Layout layout(*root, subProjectName_);
    // Lists and maps have no column type in Slick's PostgreSQL profile: the read model keeps the
    // members that fit in one column.
    std::vector<FlatField> fields;
    for (const FlatField& f : common::FlatFields(*root, object)) {
      // rfind from position 0 can only match at the start, so this is a prefix test: List[String]
      // and Map[String, Int] are dropped, and String stays.
      if (f.TypeName.rfind("List[", 0) != 0 && f.TypeName.rfind("Map[", 0) != 0 &&
          f.TypeName != "Any") {
        fields.push_back(f);
      }
    }

    DtoData dto;
    dto.LoadFrom(schema, fields, layout);
    files.push_back(DtoFile(dto));
    // An empty framework stops at the DTO; a framework other than slick stops after the behaviour
    // and the trait.
    if (persistenceFramework_.empty()) continue;
    DaoBehaviorData behavior;
    behavior.LoadFrom(schema, layout);
    files.push_back(DaoBehaviorFile(behavior));
    files.push_back(DaoTraitFile(behavior));
    if (persistenceFramework_ != kSlick) continue;
    SchemaData table;
    table.LoadFrom(schema, fields, layout);
    files.push_back(SchemaFile(table));
    DaoData dao;
    dao.LoadFrom(schema, fields, layout);
    files.push_back(DaoFile(dao));
    DbIoActionData actions;
    actions.LoadFrom(*root, schema, fields, layout);
    files.push_back(DbIoActionFile(actions));
  }
  return files;
}

}  // namespace vantor::scala_service::read
