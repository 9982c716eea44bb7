/*
 * Checks that ImportsBlank counts only a real blank import of exactly the given path.
 */
#include "go_service/start_up.h"

#include <gtest/gtest.h>

namespace vantor::go_service {
namespace {

TEST(StartUpTest, ImportsBlankCountsOnlyABlankImportOfThePath) {
  const std::string path = "example/shop/pkg/port/beego/routers";
  // Grouped and single-line blank imports, including one with a trailing comment, count.
  // Commented-out imports, text in a raw string, an unnamed import and longer or prefixed paths do
  // not.
  const struct {
    const char* source;
    bool imports;
  } cases[] = {
      {"package beego\nimport (\n\t_ \"example/shop/pkg/port/beego/routers\"\n)\n", true},
      {"package beego\nimport _ \"example/shop/pkg/port/beego/routers\"\n", true},
      {"package beego\nimport (\n\t\"fmt\"\n\n\t_ \"example/shop/pkg/port/beego/routers\" // "
       "routes\n)\n",
       true},
      {"package beego\nimport (\n\t// _ \"example/shop/pkg/port/beego/routers\"\n)\n", false},
      {"package beego\nimport (\n\t/*\n\t_ \"example/shop/pkg/port/beego/routers\"\n\t*/\n)\n",
       false},
      {"package beego\nvar s = `\n_ \"example/shop/pkg/port/beego/routers\"\n`\n", false},
      {"package beego\nimport (\n\t\"example/shop/pkg/port/beego/routers\"\n)\n", false},
      {"package beego\nimport (\n\t_ \"example/shop/pkg/port/beego/routers/v2\"\n)\n", false},
      {"package beego\nimport (\n\t_ \"other/example/shop/pkg/port/beego/routers\"\n)\n", false},
  };
  for (const auto& c : cases) {
    // The source is streamed on failure so the failing case can be identified.
    EXPECT_EQ(ImportsBlank(c.source, path), c.imports) << c.source;
  }
}

}  // namespace
}  // namespace vantor::go_service
