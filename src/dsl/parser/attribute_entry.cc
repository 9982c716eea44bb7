#include "dsl/parser/attribute_entry.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/error.h"
#include "dsl/parser/nearest_word.h"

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

}  // namespace

// The search for an attribute file, done once for every base name: "ref" R merges, in name order
// of the entries of "attributes", the first file of each sub-folder whose base name is R, up to and
// including a file of that base name directly in "attributes", which ends the search. A sub-folder
// that cannot be listed fails every search that reaches it.
struct RefIndex {
  static constexpr size_t kNever = static_cast<size_t>(-1);
  struct Found {
    size_t entry;        // position in the listing of "attributes"
    std::string folder;  // to read the base name from
  };
  struct Files {
    std::vector<Found> merged;
    size_t end = kNever;  // the entry of the top-level file that ends the search
  };
  std::unordered_map<std::string, Files> by_base;
  size_t unlistable = kNever;  // the first sub-folder that cannot be listed
  std::string unlistable_error;

  explicit RefIndex(DescriptionReader& reader, const std::string& folder) {
    const std::vector<FolderEntry>& entries = reader.List(folder);
    for (size_t i = 0; i < entries.size(); ++i) {
      const FolderEntry& e = entries[i];
      if (!e.is_folder) {
        Files& files = by_base[BaseName(e.name)];
        if (files.end != kNever) continue;
        files.merged.push_back({i, folder});
        files.end = i;
        continue;
      }
      const std::string sub = folder + "/" + e.name;
      const std::vector<FolderEntry>* listed = nullptr;
      try {
        listed = &reader.List(sub);
      } catch (const Error& error) {
        if (unlistable == kNever) {
          unlistable = i;
          unlistable_error = error.what();
        }
        continue;
      }
      std::unordered_set<std::string> first_here;
      for (const FolderEntry& f : *listed) {
        if (f.is_folder || !first_here.insert(BaseName(f.name)).second) continue;
        Files& files = by_base[BaseName(f.name)];
        if (files.end == kNever) files.merged.push_back({i, sub});
      }
    }
  }
};

namespace {

// The base names "ref" finds, sorted so that a hint does not depend on the order of a hash map.
std::vector<std::string_view> FileNames(const RefIndex& index) {
  std::vector<std::string_view> names;
  for (const auto& [base, files] : index.by_base) names.push_back(base);
  std::sort(names.begin(), names.end());
  return names;
}

// Merges the attribute files "ref" names, in search order. A validating read also reports a ref
// that finds no file (the entry keeps only its own keys) and one whose files give no type.
void ApplyRef(const AttributeContext& ctx, const std::string& ref, const DocNode& at, Gathered& g) {
  if (ctx.refs == nullptr) {
    ctx.refs = std::make_shared<RefIndex>(*ctx.reader, ctx.attributes_folder);
  }
  const RefIndex& index = *ctx.refs;
  auto it = index.by_base.find(ref);
  const RefIndex::Files none;
  const RefIndex::Files& files = it != index.by_base.end() ? it->second : none;
  const bool had_type = g.type.has_value();
  if (ctx.reader->report() != nullptr) ctx.reader->report()->refs_used.insert(ref);
  for (const RefIndex::Found& found : files.merged) {
    if (index.unlistable < found.entry) throw Error(index.unlistable_error, at.Where());
    const DescriptionFile& file = PlaceErrors(
        at, [&]() -> const DescriptionFile& { return ctx.reader->Read(found.folder, ref); });
    ReadReport* report = ctx.reader->report();
    if (report != nullptr && report->keys_checked.insert(file.path).second) {
      CheckDocument(report, file, "Attribute");
      WarnUnknownKeys(report, file.Metadata(), {"name", "description", "required", "type"});
    }
    MergeAttributeFile(file, g);
  }
  if (index.unlistable < files.end) throw Error(index.unlistable_error, at.Where());
  if (ReadReport* report = ctx.reader->report()) {
    if (files.merged.empty()) {
      report->Add(Severity::kError, at.Where(),
                  at.Problem("names the attribute file \"" + ref + "\", which is in neither \"" +
                             ctx.attributes_folder + "\" nor a folder inside it" +
                             DidYouMean(ref, FileNames(index))));
    } else if (!had_type && !g.type) {
      report->Add(Severity::kWarning, at.Where(),
                  at.Problem("names the attribute file \"" + ref +
                             "\", which gives no type: the attribute reads as a string"));
    }
  }
}

std::string Keyword(const DocNode& value) { return value.Text().value_or(""); }

// When validating, the "did you mean" of a type name nothing was found for, among the primitives
// and the schemas; a generation run's message stays as it is.
std::string Hint(const AttributeContext& ctx, const std::string& word, bool primitives,
                 bool schemas) {
  if (ctx.reader->report() == nullptr) return "";
  std::vector<std::string> names;
  if (primitives) {
    for (dsl::Kind k = expr::BooleanKind; k <= expr::BytesKind; ++k) {
      names.push_back(expr::Primitive::Of(k)->Name());
    }
  }
  if (schemas) {
    for (const expr::CustomType* schema : ctx.root->Schemas) names.push_back(schema->Name());
  }
  return DidYouMean(word, {names.begin(), names.end()});
}

}  // namespace

FinalEntry CalculateFinallyAttributeMetadata(const AttributeContext& ctx, const DocNode& entry) {
  entry.RequireMap();
  Gathered g;
  std::optional<std::string> ref;
  std::optional<DocNode> ref_node;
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
      ref_node = value;
    } else {
      throw Error("不支持的original attribute metadata:" + key, value.Where());
    }
  }
  // Keys of the entry win over the file's, whatever their order, so the file comes last.
  if (ref) ApplyRef(ctx, *ref, *ref_node, g);
  if (!g.name) throw Error("最终的attribute必须有一个name属性", entry.Where());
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
                            "; a type is one of primitive, array or schema"),
                  value.Where());
    }
  }
  Arena& arena = ctx.root->arena();
  expr::DataType* found = nullptr;
  if (DocNode p = t.Get("primitive"); p.Present()) {
    std::string keyword = Keyword(p);
    found = expr::Primitive::ByKeyword(keyword);
    if (found == nullptr) {
      throw Error("无效的primitive定义:" + keyword + Hint(ctx, keyword, true, false), p.Where());
    }
  }
  if (DocNode a = t.Get("array"); a.Present()) {
    if (found != nullptr) throw Error("attribute重复定义type参数", a.Where());
    std::string element = Keyword(a);
    expr::DataType* elem = expr::Primitive::ByKeyword(element);
    if (elem == nullptr) elem = ctx.root->Schema(element);
    if (elem == nullptr) {
      throw Error("无效的array定义" + element + Hint(ctx, element, true, true), a.Where());
    }
    found = arena.New<expr::Array>(arena.New<expr::AttributeExpr>(elem));
  }
  if (DocNode s = t.Get("schema"); s.Present()) {
    if (found != nullptr) throw Error("attribute重复定义type参数", s.Where());
    std::string name = Keyword(s);
    found = ctx.root->Schema(name);
    if (found == nullptr) {
      throw Error("未定义的schema描述: " + name + Hint(ctx, name, false, true), s.Where());
    }
  }
  if (found == nullptr) {
    throw t.Failure("names no type" + attribute + "; write one of primitive, array or schema");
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
    if (schema_name) throw Error("schema:" + *schema_name + " error: " + e.what(), e.where());
    throw;
  }
  auto* attribute = ctx.root->arena().New<expr::AttributeExpr>(
      ExtractDataTypeFromAttributeMetadata(ctx, final_entry), final_entry.description.value_or(""));
  LoadValidation(attribute, final_entry);
  auto in_schema = [&](const std::string& problem) {
    return schema_name ? "schema:" + *schema_name + " error: " + problem : problem;
  };
  // An empty name would become a member no generator can name (an embedded Go field).
  if (final_entry.name.empty()) {
    throw Error(in_schema(entry.Problem("has an empty \"name\"")), entry.Get("name").Where());
  }
  // The "name" key is looked up only to name the problem: nearly every name has none.
  if (HoldsControlCharacter(final_entry.name, true)) {
    try {
      entry.Get("name").RequireName(final_entry.name);
    } catch (const Error& e) {
      throw Error(in_schema(e.what()), e.where());
    }
  }
  return {final_entry.name, attribute};
}

}  // namespace vantor::dsl::parser
