/*
 * Tests the template engine through Template::Parse, Execute and TemplateCache. Table-driven cases
 * render sources against FileData and cover printing, trim markers, truth, range, lexical variable
 * scoping, function calls, parse faults with their positions, and execution failures with the
 * output kept up to the failing action. Each failing expectation is labelled with its source. The
 * cache test checks that a parse is reused while each Get binds its own functions.
 */
#include "codegen/template.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/error.h"

namespace vantor::codegen {
namespace {

using ::testing::HasSubstr;

// Builds a record whose fields keep the order given, which is the order they print in, as
// "{\"fmt\"}" shows.
Value Rec(std::initializer_list<std::pair<std::string, Value>> fields) {
  Record r;
  r.fields.assign(fields);
  return Value(std::move(r));
}

// Builds a map value; its entries print and range in key order, as in "map[name:shop
// version:1.0]".
Value Dict(std::initializer_list<std::pair<const std::string, Value>> entries) {
  Map m;
  m.entries = entries;
  return Value(std::move(m));
}

std::string Render(const std::string& source, const Value& data, const FuncMap& funcs = {}) {
  std::string out;
  Template::Parse("t", source, funcs).Execute(data, out);
  return out;
}

// A generator's data record: what the sections of a Go file read.
Value FileData() {
  // Holds a non-empty list (Fields) and an empty one (Empty) for truth tests, a count of 3, and a
  // map whose absent keys read as no value rather than as an error.
  return Rec({
      {"Name", "Order"},
      {"Count", 3},
      {"IsCreate", false},
      {"Imports", List{Rec({{"Code", "\"fmt\""}}), Rec({{"Code", "\"time\""}})}},
      {"Fields", List{Rec({{"Name", "Id"}, {"Type", "int64"}, {"Required", true}}),
                      Rec({{"Name", "Note"}, {"Type", "string"}, {"Required", false}})}},
      {"Empty", List{}},
      {"Meta", Dict({{"name", "shop"}, {"version", "1.0"}})},
  });
}

struct Case {
  const char* source;
  const char* want;
};

// Notable cases: an absent map key prints "<no value>", 0x1F prints 31, "{{-" drops all whitespace
// before it including "\t\r\n", "-}}" drops whitespace after it, and a comment may contain "{{".
TEST(TemplateTest, PrintsValuesAndAppliesTrimMarkers) {
  const Case cases[] = {
      {"plain text {} }} {", "plain text {} }} {"},
      {"type {{ .Name }} struct", "type Order struct"},
      {"{{.Count}} {{ .IsCreate }} {{ true }} {{ -42 }} {{ 0x1F }}", "3 false true -42 31"},
      {"{{ .Meta.name }}-{{ .Meta.version }}", "shop-1.0"},
      {"[{{ .Meta.maintainer }}]", "[<no value>]"},
      {"{{ $.Name }}{{ $.Meta.name }}", "Ordershop"},
      {"{{ \"a\\tb\\\"c\\\\\" }}{{ `raw\\n` }}", "a\tb\"c\\raw\\n"},
      {"a \t\r\n {{- .Name }}", "aOrder"},
      {"a {{-  .Name }} b", "aOrder b"},
      {"{{ .Name -}} \n x", "Orderx"},
      {"a\n{{- /* a comment */}}\nb", "a\nb"},
      {"x{{/* {{ .Nope }} */}}y", "xy"},
      {"{{ .Imports }}", "[{\"fmt\"} {\"time\"}]"},
      {"{{ .Meta }}", "map[name:shop version:1.0]"},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.source, FileData()), c.want) << c.source;
}

// False here are an empty list, 0, "", nil, an absent key and an empty Value from a function; a
// non-empty map is true. In the else-if chain, IsCreate and Empty are false and Count is 3, giving
// "n". eq is true when the first argument equals any of the others.
TEST(TemplateTest, ConditionsFollowTruth) {
  const Case cases[] = {
      {"{{ if .Fields }}y{{ else }}n{{ end }}", "y"},
      {"{{ if .Empty }}y{{ else }}n{{ end }}", "n"},
      {"{{ if .Count }}y{{ end }}", "y"},
      {"{{ if 0 }}y{{ else }}n{{ end }}", "n"},
      {"{{ if \"\" }}y{{ else }}n{{ end }}", "n"},
      {"{{ if .Meta }}y{{ end }}", "y"},
      {"{{ if .Meta.absent }}y{{ else }}n{{ end }}", "n"},
      {"{{ if nil }}y{{ else }}n{{ end }}", "n"},
      {"{{ if nothing }}y{{ end }}", ""},  // a function called without arguments
      {"{{ if .IsCreate }}c{{ else if .Empty }}e{{ else if .Count }}n{{ else }}z{{ end }}", "n"},
      {"{{ if .IsCreate }}c{{ else if .Empty }}e{{ end }}", ""},
      {"{{ if not .IsCreate }}update{{ end }}", "update"},
      {"{{ if gt (len .Imports) 1 }}({{ end }}", "("},
      {"{{ if gt (len .Fields) 2 }}many{{ else }}few{{ end }}", "few"},
      {"{{ if and .Count (not .Empty) }}y{{ end }}", "y"},
      {"{{ or .Empty .Name }}", "Order"},
      {"{{ if eq .Name \"Order\" \"Item\" }}y{{ end }}{{ if ne .Count 3 }}n{{ end }}", "y"},
      {"{{ lt 1 2 }}{{ le 2 2 }}{{ ge 1 2 }}{{ gt \"b\" \"a\" }}", "truetruefalsetrue"},
      {"{{ len .Name }} {{ len .Meta }}", "5 2"},
  };
  // Returns an empty Value whatever it is given, to show that a call's empty result counts as
  // false.
  FuncMap funcs = {{"nothing", [](const List&) { return Value(); }}};
  for (const auto& c : cases) EXPECT_EQ(Render(c.source, FileData(), funcs), c.want) << c.source;
}

// In the nested case, Id is required, so both import codes print, since Fields has 2 > 1 entries;
// Note is not, so its else prints "-".
TEST(TemplateTest, RangeSetsDotAndKeepsTopLevel) {
  const Case cases[] = {
      {"{{ range .Fields }}{{ .Name }} {{ .Type }};{{ end }}", "Id int64;Note string;"},
      {"{{ range .Fields }}{{ $.Name }}.{{ .Name }} {{ end }}", "Order.Id Order.Note "},
      {"{{ range .Empty }}x{{ end }}|", "|"},
      {"{{ range .Empty }}x{{ else }}none{{ end }}", "none"},
      {"{{ range .Meta.absent }}x{{ end }}ok", "ok"},
      {"{{ range $i, $f := .Fields }}{{ $i }}={{ $f.Name }} {{ end }}", "0=Id 1=Note "},
      {"{{ range $f := .Fields }}{{ $f.Type }} {{ end }}", "int64 string "},
      {"{{ range $k, $v := .Meta }}{{ $k }}:{{ $v }} {{ end }}", "name:shop version:1.0 "},
      // Four levels of nesting, as the largest sections have.
      {"{{ range .Fields }}{{ if .Required }}{{ range $.Imports }}{{ if gt (len $.Fields) 1 }}"
       "{{ .Code }}{{ end }}{{ end }}{{ else }}-{{ end }}{{ end }}",
       "\"fmt\"\"time\"-"},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.source, FileData()), c.want) << c.source;
}

// ":=" inside an if shadows until its end, while "=" changes the outer variable. Assigning 0 to $f
// inside "range $f" does not stop the loop already over the list, giving "IdNote" and then "0".
TEST(TemplateTest, VariablesAreScopedToTheirBlock) {
  const Case cases[] = {
      {"{{- $n := .Name }}{{ range .Fields }}{{ $n }}{{ .Name }} {{ end }}", "OrderId OrderNote "},
      {"{{ $x := 1 }}{{ if true }}{{ $x := 2 }}{{ $x }}{{ end }}{{ $x }}", "21"},
      {"{{ $x := 1 }}{{ if true }}{{ $x = 2 }}{{ end }}{{ $x }}", "2"},
      {"{{ range .Fields }}{{ $t := .Type }}{{ $t }} {{ end }}", "int64 string "},
      {"{{ range $i, $f := .Fields }}{{ $t := $f.Type }}{{ $i }}{{ $t }} {{ end }}",
       "0int64 1string "},
      {"{{ if $m := .Meta.name }}{{ $m }}{{ end }}", "shop"},
      {"{{ $f := .Fields }}{{ range $f }}{{ $f = 0 }}{{ .Name }}{{ end }}{{ $f }}", "IdNote0"},
      {"{{ $r := .Meta }}{{ $r = $r.name }}{{ $r }}", "shop"},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.source, FileData()), c.want) << c.source;
}

// join concatenates its text arguments and writes "?" for any other value. In a pipe the left
// result becomes the last argument: ".Name | join \"<\"" calls join("<", "Order").
TEST(TemplateTest, CallsSectionFunctionsWithEvaluatedArguments) {
  FuncMap funcs = {
      {"join",
       [](const List& args) {
         std::string s;
         for (const Value& a : args) s += a.AsString() ? *a.AsString() : "?";
         return Value(s);
       }},
      {"len", [](const List&) { return Value(99); }},  // a section may replace a built-in
  };
  const Case cases[] = {
      {"{{ join .Name \"-\" .Meta.name }}", "Order-shop"},
      {"{{ join (join .Name \"s\") \"!\" }}", "Orders!"},
      {"{{ .Name | join \"<\" }}", "<Order"},
      {"{{ len .Fields }}", "99"},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.source, FileData(), funcs), c.want) << c.source;
}

// Each source must throw at Parse, before any data is seen.
TEST(TemplateTest, SourcesThatDoNotParseAreFaults) {
  const char* sources[] = {
      "{{ if .X }}open",
      "{{ range .X }}open",
      "text {{ end }}",
      "{{ else }}",
      "{{ if .X }}{{ else }}{{ else }}{{ end }}",
      "{{ range .X }}{{ else if .Y }}{{ end }}",
      "{{ .Name",
      "{{ }}",
      "{{ /* unclosed }}",
      "{{ undefinedFunc .X }}",
      "{{ $undeclared }}",
      "{{ if true }}{{ $x := 1 }}{{ end }}{{ $x }}",
      "{{ len }}",
      "{{ gt 1 2 3 }}",
      "{{ .Name .Count }}",
      "{{ .Name | .Count }}",
      "{{ \"unterminated }}",
      "{{ \"\\q\" }}",
      "{{ 1.5 }}",
      "{{ 99999999999999999999 }}",
      "{{ # }}",
      "{{ \"s\".Field }}",
  };
  for (const char* s : sources) {
    EXPECT_THROW(Template::Parse("t", s, {}), Fault) << s;
  }
  try {
    Template::Parse("domain-entity-struct", "line one\n{{ if .X }}\n{{ nope }}{{ end }}", {});
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(std::string(f.what()),
              "template \"domain-entity-struct\" line 3 column 4: function nope is not defined");
  }
}

// Data that does not fit its template is the program's defect, a Fault; a function refusing its
// input is an Error. Both keep the output written before the failing action.
TEST(TemplateTest, DataThatDoesNotFitIsAFaultAndKeepsEarlierOutput) {
  struct ErrorCase {
    const char* source;
    const char* written;  // output before the failing action
    const char* message;
    bool fault;
  };
  // Throws Error, not Fault, so the last case checks that a function's refusal is reported as an
  // Error.
  FuncMap funcs = {{"fail", [](const List&) -> Value { throw Error("bad input"); }}};
  // Columns point at the failing operand: in the range case, "{{ range .Fields }}" and "{{ .Name
  // }}" take 30 characters, so ".Nope" starts at column 34 after "Id" was written for the first
  // element.
  const ErrorCase cases[] = {
      {"type {{ .Name }}\n{{ .Missing }}", "type Order\n",
       "template \"t\" line 2 column 4: record has no field Missing", true},
      {"{{ range .Fields }}{{ .Name }}{{ .Nope }}{{ end }}", "Id",
       "template \"t\" line 1 column 34: record has no field Nope", true},
      {"{{ .Name.Length }}", "", "template \"t\" line 1 column 4: cannot read field Length of text",
       true},
      {"{{ .Meta.absent.deeper }}", "", "cannot read field deeper of no value", true},
      {"{{ len .Count }}", "", "calling len: len of int", true},
      {"{{ gt .Name 1 }}", "", "calling gt: cannot order text and int", true},
      {"{{ eq .Fields .Fields }}", "", "cannot compare list with list", true},
      {"{{ range .Count }}{{ end }}", "", "range cannot iterate over int", true},
      {"ok {{ fail }}", "ok ", "template \"t\" line 1 column 7: calling fail: bad input", false},
  };
  for (const auto& c : cases) {
    std::string out;
    try {
      Template::Parse("t", c.source, funcs).Execute(FileData(), out);
      ADD_FAILURE() << "no error for " << c.source;
    } catch (const Error& e) {
      EXPECT_FALSE(c.fault) << c.source;
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.source;
    } catch (const Fault& f) {
      EXPECT_TRUE(c.fault) << c.source;
      EXPECT_THAT(f.what(), HasSubstr(c.message)) << c.source;
    }
    // Checked whether or not anything was thrown, so output up to the failure must be exactly what
    // was written.
    EXPECT_EQ(out, c.written) << c.source;
  }
}

TEST(TemplateCacheTest, ReusesTheParseButBindsEachCallsFunctions) {
  TemplateCache cache;
  const std::string source = "{{ f .Name }}";
  // Makes a function that ignores its arguments and returns s.
  auto constant = [](const char* s) { return [s](const List&) { return Value(s); }; };
  std::string a, b;
  // Both calls share name and source, so the second reuses the parse but binds its own f, giving
  // "A" then "B".
  cache.Get("s", source, {{"f", constant("A")}}).Execute(FileData(), a);
  cache.Get("s", source, {{"f", constant("B")}}).Execute(FileData(), b);
  EXPECT_EQ(a + b, "AB");
  // A function missing at the second binding is caught although the source is cached.
  EXPECT_THROW(cache.Get("s", source, {}), Fault);
  // A new source under a cached name is parsed afresh, so its parse fault still surfaces.
  EXPECT_THROW(cache.Get("s", "{{ if }}", {}), Fault);
}

}  // namespace
}  // namespace vantor::codegen
