/*
 * Generates pkg/application/factory/transaction.go for go-pg, where CreateTransactionContext wraps
 * the project's shared pg.DB in the support library's transaction context. It ignores its options
 * and returns a nil error. The alias pG keeps the support library's pg package apart from the
 * project's own pg package, whose DB the template names.
 */
#include "go_service/project/pg/transaction.h"

#include "codegen/golang/header.h"
#include "codegen/template_registry.h"
#include "go_service/files.h"

namespace vantor::go_service::project::pg {
namespace {

// Every call shares the single DB opened by the project's pg init, so transactions differ but the
// connection pool is the same.
constexpr char kTransactionFactoryFun[] =
    R"(func CreateTransactionContext(options map[string]interface{}) (application.TransactionContext, error) {
	return pG.NewPGTransactionContext(pg.DB), nil
}
)";
VANTOR_BUILTIN_TEMPLATE(
    kTransactionFactoryFun, "go/pg-transaction/transaction-factory-fun",
    "transaction factory (go-pg): CreateTransactionContext over the shared pg.DB");

}  // namespace

codegen::File TransactionFactoryFile(const dsl::expr::ProjectExpr& project,
                                     const Settings& settings) {
  // Both support-library imports start from this prefix, so changing the library path in the
  // settings moves them together.
  const std::string& lib = settings.support_library;
  return GoFile("pkg/application/factory/transaction.go",
                {codegen::golang::Header("transaction factory", "factory",
                                         {codegen::golang::SimpleImport(lib + "/core/application"),
                                          codegen::golang::NewImport("pG", lib + "/transaction/pg"),
                                          codegen::golang::SimpleImport(project.Repository +
                                                                        "/pkg/infrastructure/pg")}),
                 Section("transaction-factory-fun", kTransactionFactoryFun)});
}

}  // namespace vantor::go_service::project::pg
