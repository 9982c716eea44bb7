/*
 * Builds main.go with an empty print in main; the call keeps the fmt import in use, since Go
 * rejects unused imports.
 */
#include "korvo/project/common/main_file.h"

#include "codegen/golang/header.h"
#include "korvo/files.h"

namespace vantor::korvo::project::common {
namespace {

constexpr char kMainFun[] = R"(func main() {
	fmt.Print("")
}
)";

}  // namespace

codegen::File MainFile() {
  return GoFile("main.go",
                {codegen::golang::Header("main", "main", {codegen::golang::SimpleImport("fmt")}),
                 Section("main-fun", kMainFun)});
}

}  // namespace vantor::korvo::project::common
