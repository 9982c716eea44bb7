/*
 * Writes the Go source of pkg/application/factory/transaction.go. It is a header importing two
 * support-library packages, followed by a CreateTransactionContext function that ignores its
 * options and returns a new beego transaction context with a nil error.
 */
#include "korvo/codegen/generator/project/codefiles/beego/transaction.h"

#include "codegen/golang/header.h"
#include "korvo/codegen/files.h"

namespace vantor::korvo::project::beego {
namespace {

constexpr char kTransactionFactoryFun[] =
    R"(func CreateTransactionContext(options map[string]interface{}) (application.TransactionContext, error) {
	return beego.NewBeegoTransactionContext(), nil
}
)";

}  // namespace

codegen::File TransactionFactoryFile(const Settings& settings) {
  const std::string& lib = settings.support_library;
  // Both import paths hang off settings.support_library. For example, a library "lib" yields
  // "lib/core/application" and "lib/transaction/beego".
  return SkipExistFile("pkg/application/factory/transaction.go",
                       {codegen::golang::Header("transaction factory", "factory",
                                                {codegen::SimpleImport(lib + "/core/application"),
                                                 codegen::SimpleImport(lib + "/transaction/beego")}),
                        Section("transaction-factory-fun", kTransactionFactoryFun)});
}

}  // namespace vantor::korvo::project::beego
