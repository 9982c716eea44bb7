// Throughput of the template engine on a file-sized section: a Go entity file with its imports,
// a struct with a commented field per attribute, a getter per field and a validation method.
#include <benchmark/benchmark.h>

#include <string>

#include "codegen/file.h"
#include "codegen/naming.h"
#include "codegen/template.h"

namespace vantor::codegen {
namespace {

// The section exercises most of the engine at once: trim markers, a comment action, nested if and
// else-if chains, ranges over Imports and Fields, the $recv variable declared at top level and
// read inside a range, $ reaching the root from inside a range, the built-ins len, gt and not, and
// comment, which is not a built-in.
constexpr const char* kEntityFile = R"tmpl({{- /* one domain entity */ -}}
package {{ .PackageName }}

{{ if .Imports -}}
import {{ if gt (len .Imports) 1 }}(
{{- range .Imports }}
	{{ .Code }}
{{- end }}
)
{{- else }}{{ range .Imports }}{{ .Code }}{{ end }}{{ end }}
{{ end }}
{{ comment .Description }}
type {{ .Name }} struct {
{{- range .Fields }}
	{{- if .Description }}
	{{ comment .Description }}
	{{- end }}
	{{ .FieldName }} {{ if .Pointer }}*{{ end }}{{ .Type }} `json:"{{ .JSONName }}{{ if not .Required }},omitempty{{ end }}" orm:"column({{ .Column }})"`
{{- end }}
}

{{- $recv := .Receiver }}
{{- range .Fields }}

// Get{{ .FieldName }} returns {{ .JSONName }}.
func ({{ $recv }} *{{ $.Name }}) Get{{ .FieldName }}() {{ .Type }} {
	{{- if .Pointer }}
	if {{ $recv }}.{{ .FieldName }} == nil {
		var zero {{ .Type }}
		return zero
	}
	return *{{ $recv }}.{{ .FieldName }}
	{{- else }}
	return {{ $recv }}.{{ .FieldName }}
	{{- end }}
}
{{- end }}

// Validate checks the required fields of {{ .Name }}.
func ({{ $recv }} *{{ .Name }}) Validate() error {
{{- range .Fields }}
	{{- if .Required }}
	{{- if .Pointer }}
	if {{ $recv }}.{{ .FieldName }} == nil {
		return errors.New("{{ .JSONName }} 不能为空")
	}
	{{- else if .IsString }}
	if {{ $recv }}.{{ .FieldName }} == "" {
		return errors.New("{{ .JSONName }} 不能为空")
	}
	{{- else if gt .MaxLength 0 }}
	if len({{ $recv }}.{{ .FieldName }}) > {{ .MaxLength }} {
		return errors.New("{{ .JSONName }} 太长")
	}
	{{- end }}
	{{- end }}
{{- end }}
	return nil
}
)tmpl";

// An entity with 24 attributes, about the size of the larger schemas of a description folder.
Value EntityData() {
  // Each flag cycles on its own modulus, so the 24 fields mix the combinations; i = 10 gives
  // float64, the third description, Pointer true, Required true, IsString false and MaxLength 0.
  const char* types[] = {"string", "int64", "time.Time", "bool", "float64", "[]string"};
  // One description is empty and one spans two lines, so the commented field lines vary from field
  // to field.
  const char* descriptions[] = {
      "",
      "订单的唯一标识，由系统在创建订单时生成，客户端不得修改",
      "The customer that placed the order.\nShown on the invoice and in every notification "
      "that the shop sends about this order.",
      "金额",
  };
  List fields;
  for (int i = 0; i < 24; ++i) {
    // Each name differs, so FieldName, JSONName and Column come out distinct for every attribute
    // through the naming helpers.
    std::string name = "attribute_" + std::to_string(i) + "_name";
    Record f;
    f.Set("FieldName", CamelCase(name, true))
        .Set("JSONName", CamelCase(name, false))
        .Set("Column", SnakeCase(name))
        .Set("Type", types[i % 6])
        .Set("Description", descriptions[i % 4])
        .Set("Pointer", i % 5 == 0)
        .Set("Required", i % 3 != 2)
        .Set("IsString", i % 6 == 0)
        .Set("MaxLength", i % 4 == 1 ? 64 : 0);
    fields.emplace_back(std::move(f));
  }
  // Three imports make gt (len .Imports) 1 true, so the parenthesized import block is the branch
  // rendered.
  List imports;
  for (const char* path : {"\"errors\"", "\"time\"", "\"github.com/beego/beego/v2/client/orm\""}) {
    imports.emplace_back(Record().Set("Code", path));
  }
  Record data;
  data.Set("PackageName", "domain")
      .Set("Name", "Order")
      .Set("Receiver", "o")
      .Set("Description", "Order 是一个订单实体。\n它记录顾客、商品和付款状态。")
      .Set("Imports", std::move(imports))
      .Set("Fields", std::move(fields));
  return Value(std::move(data));
}

// One item per iteration, and bytes as iterations times the last output size; the data is fixed,
// so every run yields that size, and 1000 iterations of a 9000-byte file report 9,000,000 bytes.
void Report(benchmark::State& state, size_t bytes_per_file) {
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes_per_file));
}

// Execution alone, the template parsed once.
void BM_Execute(benchmark::State& state) {
  // Parsing happens before the timed loop, so only Execute is measured.
  Template t = Template::Parse("domain-entity", kEntityFile, TemplateFuncs());
  Value data = EntityData();
  size_t size = 0;
  for (auto _ : state) {
    // A fresh string each iteration, so buffer growth is part of the measured cost; DoNotOptimize
    // keeps the output from being discarded.
    std::string out;
    t.Execute(data, out);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, size);
}
BENCHMARK(BM_Execute);

// Parsing alone.
void BM_Parse(benchmark::State& state) {
  // Fetched once outside the loop so obtaining the function map is not timed.
  const FuncMap& funcs = TemplateFuncs();
  for (auto _ : state) {
    Template t = Template::Parse("domain-entity", kEntityFile, funcs);
    benchmark::DoNotOptimize(&t);
  }
  // No bytes are reported because parsing produces no output.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Parse);

// What rendering a section costs without a cache: parse, then execute.
void BM_ParseAndExecute(benchmark::State& state) {
  const FuncMap& funcs = TemplateFuncs();
  Value data = EntityData();
  size_t size = 0;
  for (auto _ : state) {
    std::string out;
    // The temporary Template is parsed and executed in the same statement, so each iteration pays
    // for both.
    Template::Parse("domain-entity", kEntityFile, funcs).Execute(data, out);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, size);
}
BENCHMARK(BM_ParseAndExecute);

// The same through a TemplateCache, as a run that renders the section for many files would.
void BM_CachedParseAndExecute(benchmark::State& state) {
  const FuncMap& funcs = TemplateFuncs();
  Value data = EntityData();
  // Declared outside the loop, so whatever the cache keeps persists from one iteration to the
  // next.
  TemplateCache cache;
  // Built once so constructing the source string is not timed.
  const std::string source = kEntityFile;
  size_t size = 0;
  for (auto _ : state) {
    std::string out;
    cache.Get("domain-entity", source, funcs).Execute(data, out);
    size = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, size);
}
BENCHMARK(BM_CachedParseAndExecute);

}  // namespace
}  // namespace vantor::codegen
