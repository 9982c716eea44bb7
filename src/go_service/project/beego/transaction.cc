/*
 * Builds pkg/application/factory/transaction.go in package factory. Its CreateTransactionContext
 * wraps a new beego Ormer in the support library's beego transaction context. The options argument
 * is not read, and the returned error is always nil, so each call gives a context over its own
 * Ormer.
 */
#include "go_service/project/beego/transaction.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/dependencies.h"
#include "go_service/files.h"

namespace vantor::go_service::project::beego {
namespace {

// The context the repositories take (their factory functions assert this very type), running
// their queries on a fresh Ormer.
constexpr char kTransactionFactoryFun[] =
    R"(func CreateTransactionContext(options map[string]interface{}) (application.TransactionContext, error) {
	return beego.NewTransactionContext(orm.NewOrm()), nil
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kTransactionFactoryFun, "go/beego-transaction/transaction-factory-fun",
    "transaction factory (beego ORM): CreateTransactionContext over a new Ormer");

}  // namespace

// The imports supply what the template names: application for the TransactionContext type, the
// support library's beego transaction package for NewTransactionContext, and the ORM package for
// NewOrm.
codegen::File TransactionFactoryFile(const Settings& settings) {
  const std::string& lib = settings.support_library;
  return GoFile("pkg/application/factory/transaction.go",
                {codegen::golang::Header("transaction factory", "factory",
                                         {codegen::golang::SimpleImport(lib + "/core/application"),
                                          codegen::golang::SimpleImport(lib + "/transaction/beego"),
                                          codegen::golang::SimpleImport(kBeegoOrmPackage)}),
                 Section("transaction-factory-fun", kTransactionFactoryFun)});
}

}  // namespace vantor::go_service::project::beego
