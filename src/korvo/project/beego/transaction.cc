/*
 * Writes pkg/application/factory/transaction.go, whose CreateTransactionContext ignores its
 * options and always answers a new beego transaction context with a nil error. The application
 * package supplies the declared return type, and the support library's beego transaction package
 * supplies the constructor.
 */
#include "korvo/project/beego/transaction.h"

#include "codegen/golang/header.h"
#include "korvo/files.h"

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
  return GoFile(
      "pkg/application/factory/transaction.go",
      {codegen::golang::Header("transaction factory", "factory",
                               {codegen::golang::SimpleImport(lib + "/core/application"),
                                codegen::golang::SimpleImport(lib + "/transaction/beego")}),
       Section("transaction-factory-fun", kTransactionFactoryFun)});
}

}  // namespace vantor::korvo::project::beego
