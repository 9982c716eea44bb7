#include "dsl/parser/attribute_entry.h"

#include "dsl/engine/error.h"

namespace vantor::dsl::parser {
namespace {

// The entry's own values; attribute files then fill what is still missing.
struct Gathered {
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<bool> required;
  std::optional<DocNode> type;
};

std::optional<DocNode> TypeMap(const DocNode& value) {
  if (!value.Present()) return std::nullopt;
  value.RequireMap();
  return value;
}

// Fills what is still missing from an attribute file. A file without "type" gives no type, so
// the entry stays a string unless something else names its type.
void MergeAttributeFile(const DescriptionFile& file, Gathered& g) {
  DocNode meta = file.Metadata();
  if (!g.name) g.name = meta.Get("name").Text();
  if (!g.description) g.description = meta.Get("description").Text();
  if (!g.required) g.required = meta.Get("required").Bool();
  if (!g.type) g.type = TypeMap(meta.Get("type"));
}

// Looks for the attribute file R in "attributes" and, the first match per sub-folder, in each
// direct sub-folder, in name order; a file directly in "attributes" ends the search.
void ApplyRef(const AttributeContext& ctx, const std::string& ref, Gathered& g) {
  const std::string& folder = ctx.attributes_folder;
  for (const FolderEntry& e : ctx.reader->List(folder)) {
    if (e.is_folder) {
      std::string sub = folder + "/" + e.name;
      for (const FolderEntry& f : ctx.reader->List(sub)) {
        if (!f.is_folder && BaseName(f.name) == ref) {
          MergeAttributeFile(ctx.reader->Read(sub, ref), g);
          break;
        }
      }
    } else if (BaseName(e.name) == ref) {
      MergeAttributeFile(ctx.reader->Read(folder, ref), g);
      return;
    }
  }
}

std::string Keyword(const DocNode& value) { return value.Text().value_or(""); }

}  // namespace

FinalEntry CalculateFinallyAttributeMetadata(const AttributeContext& ctx, const DocNode& entry) {
  entry.RequireMap();
  Gathered g;
  std::optional<std::string> ref;
  for (const auto& [key, value] : entry.Entries()) {
    if (key == "name") {
      g.name = value.Text();
    } else if (key == "description") {
      g.description = value.Text();
    } else if (key == "required") {
      g.required = value.Bool();
    } else if (key == "type") {
      g.type = TypeMap(value);
    } else if (key == "ref") {
      ref = value.Text();
    } else {
      throw Error("不支持的original attribute metadata:" + key);
    }
  }
  // Keys of the entry win over the file's, whatever their order, so the file comes last.
  if (ref) ApplyRef(ctx, *ref, g);
  if (!g.name) throw Error("最终的attribute必须有一个name属性");
  return FinalEntry{*g.name, g.description, g.required, g.type};
}

expr::DataType* ExtractDataTypeFromAttributeMetadata(const AttributeContext& ctx,
                                                     const FinalEntry& entry) {
  if (!entry.type) return expr::String();
  const DocNode& t = *entry.type;
  std::string attribute = " (attribute \"" + entry.name + "\")";
  for (const auto& [key, value] : t.Entries()) {
    if (!t.KeyIs(key, "primitive") && !t.KeyIs(key, "array") && !t.KeyIs(key, "schema")) {
      throw Error(t.Problem("has the key \"" + key + "\"" + attribute +
                            "; a type is one of primitive, array or schema"));
    }
  }
  Arena& arena = ctx.root->arena();
  expr::DataType* found = nullptr;
  if (DocNode p = t.Get("primitive"); p.Present()) {
    std::string keyword = Keyword(p);
    found = expr::Primitive::ByKeyword(keyword);
    if (found == nullptr) throw Error("无效的primitive定义:" + keyword);
  }
  if (DocNode a = t.Get("array"); a.Present()) {
    if (found != nullptr) throw Error("attribute重复定义type参数");
    std::string element = Keyword(a);
    expr::DataType* elem = expr::Primitive::ByKeyword(element);
    if (elem == nullptr) elem = ctx.root->Schema(element);
    if (elem == nullptr) throw Error("无效的array定义" + element);
    found = arena.New<expr::Array>(arena.New<expr::AttributeExpr>(elem));
  }
  if (DocNode s = t.Get("schema"); s.Present()) {
    if (found != nullptr) throw Error("attribute重复定义type参数");
    std::string name = Keyword(s);
    found = ctx.root->Schema(name);
    if (found == nullptr) throw Error("未定义的schema描述: " + name);
  }
  if (found == nullptr) {
    throw Error(
        t.Problem("names no type" + attribute + "; write one of primitive, array or schema"));
  }
  return found;
}

void LoadValidation(expr::AttributeExpr* attribute, const FinalEntry& entry) {
  bool primitive_or_array = dynamic_cast<expr::Primitive*>(attribute->Type) != nullptr ||
                            dynamic_cast<expr::Array*>(attribute->Type) != nullptr;
  if (!primitive_or_array || !entry.required) return;
  if (entry.name.empty()) throw Error("解析Required出错，attribute必须有一个name属性");
  if (!*entry.required) return;
  if (!attribute->Validation) attribute->Validation.emplace();
  attribute->Validation->AddRequired({entry.name});
}

std::pair<std::string, expr::AttributeExpr*> ReadAttributeEntry(
    const AttributeContext& ctx, const DocNode& entry,
    const std::optional<std::string>& schema_name) {
  FinalEntry final_entry;
  try {
    final_entry = CalculateFinallyAttributeMetadata(ctx, entry);
  } catch (const Error& e) {
    if (schema_name) throw Error("schema:" + *schema_name + " error: " + e.what());
    throw;
  }
  auto* attribute = ctx.root->arena().New<expr::AttributeExpr>(
      ExtractDataTypeFromAttributeMetadata(ctx, final_entry), final_entry.description.value_or(""));
  LoadValidation(attribute, final_entry);
  // An empty name would become a member no generator can name (an embedded Go field).
  if (final_entry.name.empty()) {
    const std::string problem = entry.Problem("has an empty \"name\"");
    throw Error(schema_name ? "schema:" + *schema_name + " error: " + problem : problem);
  }
  return {final_entry.name, attribute};
}

}  // namespace vantor::dsl::parser
