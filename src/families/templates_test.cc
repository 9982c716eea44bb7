// The template registry as the families fill it: every built-in has a safe unique name, a
// description, and the fields `show` declares, each with a note, are enough to render it.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "codegen/template.h"
#include "codegen/template_parse.h"
#include "codegen/template_registry.h"
#include "codegen/template_tree.h"
#include "descriptions/init.h"
#include "families/families.h"

namespace vantor::codegen {
namespace {

// vantor init's starter templates register in descriptions/init.cc, which no family links; this
// reference links it, so the tests below see every built-in.
[[maybe_unused]] auto* const volatile kLinkInit = &descriptions::Init;

// Data holding exactly the declared fields: "a" for a value, one element for a list.
Value Synthetic(const std::vector<TemplateField>& fields, const std::string& prefix) {
  Record record;
  for (const TemplateField& f : fields) {
    if (f.path.size() <= prefix.size() || f.path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = f.path.substr(prefix.size());
    if (rest.find('.') != std::string::npos || rest.find('[') != std::string::npos) continue;
    if (f.kind == "list") {
      record.Set(rest, List{Synthetic(fields, f.path + "[].")});
    } else if (f.kind == "record") {
      record.Set(rest, Synthetic(fields, f.path + "."));
    } else {
      record.Set(rest, "a");
    }
  }
  return record;
}

// Stand-ins for the functions: what they compute is not the point, only that every field a
// template reads from its data is declared. Their value is true and ranges once, so that the
// branches they guard run too.
FuncMap StandIns(const std::string& source) {
  FuncMap funcs;
  auto tree = template_internal::ParseTree("t", source);
  for (const std::string& name : tree->func_names) {
    if (name == "and" || name == "or" || name == "not") continue;
    funcs[name] = [](const List&) -> Value {
      Map m;
      m.entries["a"] = Map{};
      return m;
    };
  }
  return funcs;
}

// Data is records, so reading a field `show` does not declare fails the template.
TEST(TemplateRegistryTest, EveryBuiltInIsNamedDescribedAndRendersWithItsDeclaredFields) {
  ASSERT_FALSE(families::All().empty());  // links every family and so every registration
  ASSERT_FALSE(Templates().empty());
  for (const TemplateEntry* e : Templates()) {
    SCOPED_TRACE(e->name);
    EXPECT_EQ(FindTemplate(e->name), e);
    EXPECT_EQ(BuiltinFor(e->source), e);
    EXPECT_FALSE(e->description.empty());
    EXPECT_EQ(e->description.find('\n'), std::string::npos);
    std::vector<TemplateField> fields = TemplateFields(*e);
    std::string out;
    EXPECT_NO_THROW(Template::Parse(e->name, e->source, StandIns(e->source))
                        .Execute(Synthetic(fields, ""), out));
  }
}

// `show` says what every field holds: a template cannot ship with a field left unexplained.
TEST(TemplateRegistryTest, EveryFieldOfEveryBuiltInHasANote) {
  ASSERT_FALSE(families::All().empty());
  for (const TemplateEntry* e : Templates()) {
    for (const TemplateField& f : TemplateFields(*e)) {
      EXPECT_FALSE(f.note.empty()) << e->name << " ." << f.path;
      EXPECT_EQ(f.note.find('\n'), std::string::npos) << e->name << " ." << f.path;
    }
  }
}

// A note is shown for some field: one left behind by a renamed template or field, or hidden by
// narrower notes everywhere it applies, is found here.
TEST(TemplateRegistryTest, EveryNoteIsShownForSomeField) {
  ASSERT_FALSE(families::All().empty());
  for (const FieldNote& n : FieldNotes()) {
    bool shown = false;
    for (const TemplateEntry* e : Templates()) {
      const bool in_scope = n.scope.empty() || e->name == n.scope ||
                            (n.scope.back() == '/' && e->name.rfind(n.scope, 0) == 0);
      if (!in_scope) continue;
      for (const TemplateField& f : TemplateFields(*e)) {
        shown = shown || (f.path == n.path && f.note == n.note);
      }
    }
    EXPECT_TRUE(shown) << (n.scope.empty() ? "(all)" : n.scope) << " ." << n.path;
  }
}

TEST(TemplateRegistryTest, NamesAreAFixedSafeSet) {
  for (const char* bad :
       {"go", "/go/x", "go/../x", "go//x", "go/x/", "Go/x", "go/x.tmpl", "go/-x", "go/x\n"}) {
    EXPECT_FALSE(IsTemplateName(bad)) << bad;
  }
  EXPECT_TRUE(IsTemplateName("go/pg-model/model-struct"));
}

}  // namespace
}  // namespace vantor::codegen
