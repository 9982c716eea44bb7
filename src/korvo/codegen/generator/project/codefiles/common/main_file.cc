/*
 * Produces a placeholder main.go whose main prints an empty string, which keeps the fmt import
 * used so the Go file compiles.
 */
#include "korvo/codegen/generator/project/codefiles/common/main_file.h"

#include "codegen/golang/header.h"
#include "korvo/codegen/files.h"

namespace vantor::korvo::project::common {
namespace {

constexpr char kMainFun[] = R"(func main() {
	fmt.Print("")
}
)";

}  // namespace

codegen::File MainFile() {
  return SkipExistFile("main.go", {codegen::golang::Header("main", "main",
                                                           {codegen::SimpleImport("fmt")}),
                                   Section("main-fun", kMainFun)});
}

}  // namespace vantor::korvo::project::common
