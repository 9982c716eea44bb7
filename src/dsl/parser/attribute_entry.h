#pragma once
// Attribute entries: the list elements of a schema's "attributes", a method's "payload" and
// "result" and an endpoint's "params". An entry may take the keys it leaves out from an attribute
// file named by "ref" in "attributes/" or one of its direct sub-folders.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "dsl/expr/attribute.h"
#include "dsl/expr/root.h"
#include "dsl/parser/description_file.h"
#include "dsl/parser/doc_node.h"

namespace vantor::dsl::parser {

struct RefIndex;

// What reading attribute entries needs: the model, the run's file cache and the attribute folder.
struct AttributeContext {
  expr::RootExpr* root;
  DescriptionReader* reader;
  std::string attributes_folder;  // description folder + "/attributes"
  // Where each "ref" finds its files, made from the listings at the first "ref".
  mutable std::shared_ptr<const RefIndex> refs = nullptr;
};

// An entry after "ref" has been applied.
struct FinalEntry {
  std::string name;
  std::optional<std::string> description;
  std::optional<bool> required;
  std::optional<DocNode> type;  // the type map, from the entry or an attribute file
};

// Applies "ref" and checks the entry's keys. Errors: "不支持的original attribute metadata:%s",
// "最终的attribute必须有一个name属性", wrong shapes, attribute file read errors.
FinalEntry CalculateFinallyAttributeMetadata(const AttributeContext& ctx, const DocNode& entry);

// The data type the type map names; a string when there is none.
expr::DataType* ExtractDataTypeFromAttributeMetadata(const AttributeContext& ctx,
                                                     const FinalEntry& entry);

// The required flag of a primitive or array attribute (no effect on a schema-typed one).
void LoadValidation(expr::AttributeExpr* attribute, const FinalEntry& entry);

// The three steps in order. When schema_name is given, errors of the first step read
// "schema:<name> error: <message>".
std::pair<std::string, expr::AttributeExpr*> ReadAttributeEntry(
    const AttributeContext& ctx, const DocNode& entry,
    const std::optional<std::string>& schema_name = std::nullopt);

}  // namespace vantor::dsl::parser
