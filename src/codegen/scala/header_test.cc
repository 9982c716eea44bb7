/*
 * Checks the exact text that Scala headers and sections render, blank lines and escapes included.
 */
#include "codegen/scala/header.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace vantor::codegen::scala {
namespace {

// Writes into a fresh string, so each expectation sees one section's text alone.
std::string Render(const SectionTemplate& section) {
  std::string out;
  section.Write(out);
  return out;
}

TEST(ScalaHeaderTest, EveryImportAfterAnEmptyLine) {
  // With no imports the whole import block is skipped and only the package line remains; the title
  // never appears.
  EXPECT_EQ(Render(Header("ignored", "com.orvane.shop.domain", {})),
            "\npackage com.orvane.shop.domain\n");
  EXPECT_EQ(Render(Header("", "p", {SimpleImport("scala.concurrent.Future")})),
            "\npackage p\n\n\nimport scala.concurrent.Future\n\n");
  EXPECT_EQ(Render(Header("", "p", {SimpleImport("a.b._"), SimpleImport("c.{D, E}")})),
            "\npackage p\n\n\nimport a.b._\n\nimport c.{D, E}\n\n");
}

TEST(ScalaHeaderTest, SectionsQuoteNamesAndEscapeLiterals) {
  Record data;
  data.Set("Name", "type").Set("Plain", "user").Set("Text", "say \"hi\"");
  EXPECT_EQ(Render(Section("s", R"(val {{ ident .Name }}, {{ ident .Plain }} = "{{ str .Text }}")",
                           std::move(data))),
            "val `type`, user = \"say \\\"hi\\\"\"");
  // A number is not text, so the "ident" function throws Fault.
  EXPECT_THROW(Render(Section("s", "{{ ident 1 }}", Record())), Fault);
}

}  // namespace
}  // namespace vantor::codegen::scala
