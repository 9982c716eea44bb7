/*
 * Generates an entity's domain file. EntityData::LoadFrom derives the name forms, the struct
 * definition Def built from JSON-tagged copies of the schema members, and one updateField for each
 * leaf of the flattened schema. ToValue turns that data into a single template record. EntityFile
 * renders the header, struct, repository interface, Identify and Update sections from that one
 * record.
 */
#include "go_service/domain/common/entity.h"

#include "codegen/golang/header.h"
#include "codegen/golang/naming.h"
#include "codegen/golang/types.h"
#include "codegen/template_registry.h"
#include "dsl/expr/flatten.h"
#include "go_service/files.h"
#include "go_service/names.h"
#include "go_service/type_templates.h"

namespace vantor::go_service::domain::common {
namespace {

// These signatures match the beego repository template's Save, Remove, FindOne and Find, which is
// what lets that generated repository satisfy this interface under Go's implicit interfaces.
constexpr char kDomainEntityRepositoryInterface[] = R"(
type {{ .FirstUpperName }}Repository interface {
		Save({{ .VarName }} *{{ .FirstUpperName }}) (*{{ .FirstUpperName }}, error)
		Remove({{ .VarName }} *{{ .FirstUpperName }}) (*{{ .FirstUpperName }}, error)
		FindOne(queryOptions map[string]interface{}) (*{{ .FirstUpperName }}, error)
		Find(queryOptions map[string]interface{}) (int64, []*{{ .FirstUpperName }}, error)
	}
)";
VANTOR_BUILTIN_TEMPLATE(kDomainEntityRepositoryInterface, "go/domain-entity-repository-interface",
                        "domain model: an entity's repository interface");

// A zero Id means the row has not been stored yet, which is the same rule Save uses to choose
// insert over update. Such an entity therefore reports no identity.
constexpr char kEntityIdentifyFunc[] = R"(
func ({{ .VarName }} *{{ .FirstUpperName }}) Identify() interface{} {
	if {{ .VarName }}.Id == 0 {
		return nil
	}
	return {{ .VarName }}.Id
}
)";
VANTOR_BUILTIN_TEMPLATE(kEntityIdentifyFunc, "go/entity-identify-func",
                        "domain model: an entity's Identify method");

// For each key present in the map, nil pointers on the way to the field are allocated from the
// outermost one inward, and then the value is type-asserted to the field's type. A value of any
// other type makes the assertion panic. The per-field variable ($.VarName versus .VarName) is kept
// distinct from the receiver.
constexpr char kEntityUpdateFunc[] = R"(
func ({{ .VarName }} *{{ .FirstUpperName }}) Update(data map[string]interface{}) error {
{{- range .UpdateFields }}
	if {{ .VarName }}, ok := data["{{ .FieldFirstLowerName }}"]; ok {
{{- range .Allocs }}
		if {{ $.VarName }}.{{ .Path }} == nil {
			{{ $.VarName }}.{{ .Path }} = &{{ .Type }}{}
		}
{{- end }}
		{{ $.VarName }}.{{ .FieldName }} = {{ .VarName }}.({{ .FileType }})
	}
{{- end }}
    return nil
}
)";
VANTOR_BUILTIN_TEMPLATE(kEntityUpdateFunc, "go/entity-update-func",
                        "domain model: an entity's Update method, setting the fields a map holds");

// Flattens the update fields into records for the Update template, with each Allocs entry becoming
// a record of Path and Type.
codegen::Value ToValue(const EntityData& data) {
  codegen::List fields;
  for (const updateField& f : data.UpdateFields) {
    codegen::List allocs;
    for (const auto& [path, type] : f.Allocs) {
      codegen::Record a;
      a.Set("Path", path).Set("Type", type);
      allocs.emplace_back(std::move(a));
    }
    codegen::Record r;
    // The map key is placed inside a Go string literal, so it passes through GoStringContent
    // first.
    r.Set("Allocs", std::move(allocs))
        .Set("FieldFirstLowerName", codegen::golang::GoStringContent(f.FieldFirstLowerName))
        .Set("FieldName", f.FieldName)
        .Set("FileType", f.FileType)
        .Set("VarName", f.VarName);
    fields.emplace_back(std::move(r));
  }
  codegen::Record r;
  r.Set("SnakeCaseName", data.SnakeCaseName)
      .Set("FirstLowerName", data.FirstLowerName)
      .Set("VarName", data.VarName)
      .Set("FirstUpperName", data.FirstUpperName)
      .Set("Description", data.Description)
      .Set("Def", data.Def)
      .Set("UpdateFields", std::move(fields));
  return r;
}

}  // namespace

void EntityData::LoadFrom(const dsl::expr::SchemaExpr& schema, Arena& arena) {
  NameForms names = NameFormsOf(schema.Name());
  SnakeCaseName = names.SnakeCaseName;
  FirstLowerName = names.FirstLowerName;
  VarName = names.VarName;
  FirstUpperName = names.FirstUpperName;
  Description = schema.Attribute()->Description;
  // Clearing first means calling LoadFrom again replaces the update fields instead of appending to
  // them.
  UpdateFields.clear();

  const dsl::expr::Object& object = SchemaObject(schema);
  // The tags go on arena-held copies, so the schema's own members keep their original metadata.
  auto* tagged = arena.New<dsl::expr::Object>();
  for (const dsl::expr::NamedAttributeExpr& m : object) {
    dsl::expr::MetaExpr meta;
    meta.entries["struct:tag:json"] = {codegen::CamelCase(m.Name, false)};
    tagged->Set(m.Name, WithMeta(arena, m.Attribute, std::move(meta)));
  }
  codegen::NameScope scope;
  dsl::expr::AttributeExpr whole(tagged);
  // Def is rendered from the tagged object wrapped as a single attribute.
  Def = codegen::golang::GoTypeDef(scope, &whole, false, true);

  dsl::expr::Object flat;
  // The flattened members carry dotted names, one per leaf, and these names drive both the field
  // paths and the allocations below.
  dsl::expr::FlatObject(&flat, &object);
  // Each variable lives in its own "if" beside the receiver, the map and the flag, so it only
  // has to differ from those three.
  auto var_name = [&](const std::string& member) {
    std::string name = codegen::golang::Goify(member, false);
    while (name == VarName || name == "data" || name == "ok") name += "_";
    return name;
  };
  FieldPaths paths;
  for (const dsl::expr::NamedAttributeExpr& m : flat) {
    updateField f;
    // rfind returns npos when there is no dot, and npos + 1 wraps to 0, so an undotted name is
    // kept whole.
    f.FieldFirstLowerName = m.Name.substr(m.Name.rfind('.') + 1);
    f.FieldName = paths.Of(m.Name);
    // Nested object leaves are pointers in the struct, so the asserted type takes a leading "*".
    f.FileType = (dsl::expr::IsObject(m.Attribute->Type) ? "*" : "") +
                 codegen::golang::GoTypeDef(scope, m.Attribute, false, true);
    f.VarName = var_name(f.FieldFirstLowerName);
    // Every nested schema on the way is a pointer that may still be nil.
    const dsl::expr::Object* at = &object;
    // For "a.b.c" the prefixes are "a" and then "a.b". Each is looked up in the current object by
    // its last segment, and the walk stops at an unknown member or at a type that is not an
    // object.
    for (size_t dot = m.Name.find('.'); dot != std::string::npos && at != nullptr;
         dot = m.Name.find('.', dot + 1)) {
      const std::string prefix = m.Name.substr(0, dot);
      const dsl::expr::AttributeExpr* nested = at->Attribute(prefix.substr(prefix.rfind('.') + 1));
      if (nested == nullptr) break;
      if (!codegen::golang::IsRawStruct(nested->Type)) {  // a struct value is never nil
        f.Allocs.emplace_back(paths.Of(prefix), codegen::golang::GoTypeName(scope, nested));
      }
      // AsObject gives null for a type that is not an object, and the loop condition then ends the
      // walk.
      at = dsl::expr::AsObject(nested->Type);
    }
    UpdateFields.push_back(std::move(f));
  }
}

codegen::SectionTemplate DomainHeader(const std::string& title, const std::string& parent_path,
                                      const Settings& settings) {
  // The package comes from the parent path. The time and core/domain imports are there for struct
  // definitions that may refer to them.
  return codegen::golang::Header(
      title, DomainPackage(parent_path),
      {codegen::golang::SimpleImport("time"),
       codegen::golang::SimpleImport(settings.support_library + "/core/domain")});
}

codegen::File EntityFile(const EntityData& data, const std::string& parent_path,
                         const Settings& settings) {
  // All four sections read this one value, so the struct, interface and methods share the same
  // names.
  codegen::Value value = ToValue(data);
  return GoFile(
      DomainFolder(parent_path) + "/" + data.SnakeCaseName + ".go",
      {DomainHeader("entity", parent_path, settings),
       Section("domain-struct", kDomainStruct, value),
       Section("domain-entity-repository-interface", kDomainEntityRepositoryInterface, value),
       Section("entity-identify-func", kEntityIdentifyFunc, value),
       Section("entity-update-func", kEntityUpdateFunc, value)});
}

}  // namespace vantor::go_service::domain::common
