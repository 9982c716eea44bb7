// End-to-end tests of `vantor gen domain`: entities, value objects and domain services with
// beego ORM and go-pg persistence, on the fixture folder tests/fixtures/domain/shop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "go_toolchain.h"
#include "run_binary.h"
#include "text_match.h"

namespace vantor::testing {
namespace {

namespace fs = std::filesystem;
using gotool::Capture;
using gotool::HaveTool;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// Description root passed as -e; every Gen call adds -n shop, so the generator reads the shop
// project folder under it.
const std::string kDrumes = std::string(VANTOR_SOURCE_DIR) + "/tests/fixtures/domain/";

// Each test gets a fresh TempDir as its code root; Gen runs the binary into code_/shop, and Out,
// Read, Abs and OnDisk inspect what that run left there.
class DomainTest : public ::testing::Test {
 protected:
  // With this variable unset, the generator uses its default support library path, so the import
  // paths the tests look for do not depend on the caller's environment.
  void SetUp() override { unsetenv("VANTOR_GO_SUPPORT_LIBRARY"); }

  // Builds `gen <command> -e <root> -c <code root>/ -n shop` and then appends the test's flags.
  // The trailing slash on -c matters: the code root is glued to the project name without a
  // separator (see ExampleFolderGetsTheFullSkeleton). The command defaults to domain; tests pass
  // go-project to lay down the skeleton first.
  Result Gen(const std::vector<std::string>& flags, const std::string& command = "domain") {
    std::vector<std::string> args = {"gen", command, "-e", kDrumes, "-c", code_.path() + "/",
                                     "-n",  "shop"};
    args.insert(args.end(), flags.begin(), flags.end());
    return RunVantor(args);
  }
  // Project folder the generator writes: the code root plus the -n name.
  std::string Out() const { return code_.path() + "/shop"; }
  std::string Read(const std::string& rel) const { return Slurp(Out() + "/" + rel); }
  // Turns relative paths into the absolute paths the generator prints. Iterating the std::set
  // yields sorted order, so comparing with ElementsAreArray also requires the generator to print
  // its paths sorted.
  std::vector<std::string> Abs(const std::set<std::string>& rel) const {
    std::vector<std::string> out;
    for (const std::string& r : rel) out.push_back(Out() + "/" + r);
    return out;
  }
  // Relative paths of all regular files under the project, skipping the files InRunRecord matches.
  // A missing folder gives an empty set, so refusal tests can expect emptiness even when no folder
  // was created.
  std::set<std::string> OnDisk() const {
    std::set<std::string> files;
    // A refused run may never create the folder, and recursive_directory_iterator throws on a
    // missing path.
    if (!fs::exists(Out())) return files;
    for (const auto& e : fs::recursive_directory_iterator(Out())) {
      if (e.is_regular_file() && !InRunRecord(e.path())) {
        files.insert(fs::relative(e.path(), Out()).string());
      }
    }
    return files;
  }

  TempDir code_;
};

// Both factory files are shared by many models: domain runs append functions to them rather than
// each writing a file of its own.
constexpr char kRepositoryFactory[] = "pkg/application/factory/repository.go";
constexpr char kServiceFactory[] = "pkg/application/factory/domain_service.go";

// Each row gives the flags and the exact set of files the run must write. --pp is normalized, so
// "order/item" and "/order/item/" give the same folder. A value object writes only its domain file
// even with --pf beego. A domain service with beego writes only the service file, while pg also
// writes an implementation and the service factory.
TEST_F(DomainTest, WritesTheFilesOfEachOptionCombinationOnce) {
  struct Case {
    std::vector<std::string> flags;
    std::set<std::string> files;
  } cases[] = {
      {{"--mn", "user"}, {"pkg/domain/user.go"}},
      {{"--mn", "user", "--pp", "order/item"}, {"pkg/domain/order/item/user.go"}},
      {{"--mn", "user", "--pp", "/order/item/"}, {"pkg/domain/order/item/user.go"}},
      {{"--mn", "user", "--pf", "beego"},
       {"pkg/domain/user.go", "pkg/infrastructure/beego/models/user.go",
        "pkg/infrastructure/repository/beego_user_repository.go", kRepositoryFactory}},
      {{"--mn", "orderItem", "--pf", "pg", "--pp", "sales"},
       {"pkg/domain/sales/order_item.go", "pkg/infrastructure/pg/models/order_item.go",
        "pkg/infrastructure/repository/pg_order_item_repository.go", kRepositoryFactory}},
      {{"--mn", "address", "--mt", "valueObject", "--pf", "beego"}, {"pkg/domain/address.go"}},
      {{"--mn", "payment", "--mt", "domainService"}, {"pkg/domain/service/payment.go"}},
      {{"--mn", "payment", "--mt", "domainService", "--pf", "beego"},
       {"pkg/domain/service/payment.go"}},
      {{"--mn", "payment", "--mt", "domainService", "--pf", "pg", "--pp", "billing"},
       {"pkg/domain/billing/service/payment.go",
        "pkg/infrastructure/domain_service/pg_payment_service.go", kServiceFactory}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.flags));
    // Each row starts from an empty project, so OnDisk must equal that row's files exactly, with
    // nothing left over from an earlier row.
    fs::remove_all(Out());
    Result first = Gen(c.flags);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    // A run that writes nothing prints a single empty line, which is also what the repeated run
    // below must print.
    if (c.files.empty()) {
      EXPECT_EQ(first.out, "\n");
    } else {
      EXPECT_THAT(Lines(first.out), ElementsAreArray(Abs(c.files)));
    }
    // The printed list and the disk must agree: no file is written without being reported.
    EXPECT_EQ(OnDisk(), c.files);

    // Nothing is rewritten or appended again: the factory functions are already declared.
    std::vector<std::string> before;
    // Snapshot taken before the second run so that any rewrite, such as a factory function
    // appended twice, shows up as a changed content.
    for (const std::string& f : c.files) before.push_back(Read(f));
    Result again = Gen(c.flags);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "\n");
    std::vector<std::string> after;
    for (const std::string& f : c.files) after.push_back(Read(f));
    EXPECT_EQ(after, before);
  }
}

// Each row is one reason the generator refuses. A refusal exits 1, prints exactly the message on
// stderr and nothing on stdout, and leaves no file behind.
TEST_F(DomainTest, RefusesWhatItCannotGenerateBeforeWritingAnything) {
  struct Case {
    std::vector<std::string> flags;
    std::string err;
  } cases[] = {
      {{"--mn", "note", "--pf", "pg"},
       "schema note 没有id属性，无法生成实体：实体、仓储与工厂代码都依赖它"},
      {{"--mn", "ticket"}, "schema ticket 的id属性必须是int64类型，无法生成实体"},
      {{"--mn", "nobody", "--mt", "valueObject"}, "找不到名为nobody的schema，无法生成領域模型"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    Result r = Gen(c.flags);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    // No file at all, so the checks that lead to the refusal run before any writing starts.
    EXPECT_THAT(OnDisk(), ::testing::IsEmpty());
  }
}

// The customer schema has a nested schema field, a list of schemas and attributes named like Go
// keywords. These pieces check how the generated update code maps each one.
TEST_F(DomainTest, EntityUpdateUsesGoTypesAndValidVariables) {
  ASSERT_EQ(Gen({"--mn", "customer"}).status, 0);
  // The pieces are matched against the Squeezed text, not against the file as written.
  const std::string entity = Squeeze(Read("pkg/domain/customer.go"));
  EXPECT_THAT(entity, HasSubstr("package domain\n"));
  EXPECT_THAT(entity, HasSubstr("import \"time\"\n"));
  // For example, the attribute "type" is read into the local type_ because type is a Go keyword,
  // while vip keeps its own name.
  for (const char* piece : {
           "\nType string `json:\"type\"`\n",
           "\nHomeAddress *Address `json:\"homeAddress\"`\n",
           "\nItems []*OrderItem `json:\"items\"`\n",
           "\nif type_, ok := data[\"type\"]; ok {\ncustomer.Type = type_.(string)\n",
           "\nif vip, ok := data[\"vip\"]; ok {\ncustomer.Vip = vip.(bool)\n",
           "\ncustomer.CreatedAt = createdAt.(time.Time)\n",
           "\ncustomer.Avatar = avatar.([]byte)\n",
           // A nil nested schema is allocated before its member is set.
           "\nif city, ok := data[\"city\"]; ok {\nif customer.HomeAddress == nil {\n"
           "customer.HomeAddress = &Address{}\n}\ncustomer.HomeAddress.City = city.(string)\n",
           "\ncustomer.HomeAddress.ZipCode = zipCode.(string)\n",
           "\ncustomer.Items = items.([]*OrderItem)\n",
       }) {
    EXPECT_THAT(entity, HasSubstr(piece));
  }
  // Only the entity's own members carry json tags; nested members are not fields of it.
  EXPECT_EQ(Count(entity, "`json:"), 7u);
}

// With the parent path crm/accounts, the domain file's package is the last segment of that path.
// Files in other packages import it under an alias made of all the segments joined by underscores.
TEST_F(DomainTest, BeegoPersistenceNamesTheDomainPackageOfTheParentPath) {
  ASSERT_EQ(Gen({"--mn", "customer", "--pf", "beego", "--pp", "crm/accounts"}).status, 0);
  EXPECT_THAT(Read("pkg/domain/crm/accounts/customer.go"), HasSubstr("package accounts\n"));

  // Nested fields are flattened into one column each, for example HomeAddress.City becomes
  // HomeAddressCity; the domain tag records the path back.
  const std::string model = Squeeze(Read("pkg/infrastructure/beego/models/customer.go"));
  // The integer key auto-increments: new entities take the id the database gives their row.
  EXPECT_THAT(model, HasSubstr("\nId int64 `domain:\"path(Id)\" orm:\"pk;auto\"`\n"));
  EXPECT_THAT(model, HasSubstr("\nHomeAddressCity string `domain:\"path(HomeAddress.City)\"`\n"));
  // beego ORM takes no slice field: the array is kept as JSON text.
  EXPECT_THAT(model,
              HasSubstr("\nItems string `domain:\"path(Items),json\" orm:\"type(text)\"`\n"));
  EXPECT_THAT(model, HasSubstr("return \"customers\""));

  const std::string repository = Read("pkg/infrastructure/repository/beego_customer_repository.go");
  // Files outside the domain package name it by an alias of the whole parent path.
  EXPECT_THAT(repository,
              HasSubstr("domain_crm_accounts \"example/shop/pkg/domain/crm/accounts\""));
  EXPECT_THAT(repository, HasSubstr("customer := &domain_crm_accounts.Customer{}"));
  // Every reference goes through the alias; a bare domain. qualifier would name a package this
  // file does not import.
  EXPECT_THAT(repository, Not(HasSubstr("domain.")));

  // No skeleton: the factory file is started with its header.
  const std::string factory = Read(kRepositoryFactory);
  // rfind at position 0 is a prefix test: the file must start with its package clause.
  EXPECT_EQ(factory.rfind("package factory\n", 0), 0u);
  EXPECT_THAT(factory, HasSubstr("func CreateCustomerRepository(options map[string]interface{}) "
                                 "(domain_crm_accounts.CustomerRepository, error) {"));
  EXPECT_THAT(factory, HasSubstr("domain_crm_accounts \"example/shop/pkg/domain/crm/accounts\""));
}

// Generates user with go-pg and checks the repository's SQL, scanning and lookup code piece by
// piece.
TEST_F(DomainTest, GoPgRepositoryOfTheWorkedExample) {
  ASSERT_EQ(Gen({"--mn", "user", "--pf", "pg"}).status, 0);
  const std::string repository = Read("pkg/infrastructure/repository/pg_user_repository.go");
  for (const char* piece : {
           "pg.Scan(&user.Id, &user.Name, pg.Array(&user.Tags)),",
           // Table and columns quoted, columns named as go-pg names the model's fields.
           R"("INSERT INTO \"users\" (\"id\", \"name\", \"tags\") VALUES (DEFAULT, ?, ?) )"
           R"(RETURNING \"id\", \"name\", \"tags\"",)",
           "user.Name, pg.Array(user.Tags)); err != nil {",
           "pg.Scan(&user.Name, pg.Array(&user.Tags)),",
           R"("UPDATE \"users\" SET \"name\"=?, \"tags\"=? WHERE id=? RETURNING \"name\", )"
           R"(\"tags\"",)",
           "user.Name, pg.Array(user.Tags), user.Identify()); err != nil {",
           // The alias placeholder: an alias that is an SQL keyword ("order") stays valid.
           "query = query.Where(\"?TableAlias.id = ?\", userId)",
           "\t\tId:   userModel.Id,\n\t\tName: userModel.Name,\n\t\tTags: userModel.Tags,\n",
           // No row is "not found" for the caller, not an error.
           "if err == pg.ErrNoRows {\n\t\t\t// No such row: the caller answers \"not found\".\n"
           "\t\t\treturn nil, nil",
           "return nil, fmt.Errorf(\"transactionContext参数不能为nil\")",
       }) {
    EXPECT_THAT(repository, HasSubstr(piece));
  }
  // With no parent path, the repository imports the domain package by its plain path.
  EXPECT_THAT(repository, HasSubstr("\"example/shop/pkg/domain\""));
}

// The go-pg model keeps nested schemas and lists of schemas as domain types rather than flattening
// them, so it must import the domain package.
TEST_F(DomainTest, GoPgModelTagsAndNestedDomainTypes) {
  ASSERT_EQ(Gen({"--mn", "customer", "--pf", "pg"}).status, 0);
  // TableName carries both the table and the alias that the repository's ?TableAlias placeholder
  // expands to.
  const std::string model = Squeeze(Read("pkg/infrastructure/pg/models/customer.go"));
  for (const char* piece : {
           "\nTableName string `pg:\"customers,alias:customer\"`\n",
           "\nId int64 `pg:\",pk\"`\n",
           "\nHomeAddress *domain.Address\n",
           // A list of objects is JSON; only lists of primitives are PostgreSQL arrays.
           "\nItems []*domain.OrderItem\n",
       }) {
    EXPECT_THAT(model, HasSubstr(piece));
  }
  EXPECT_THAT(model, HasSubstr("\"example/shop/pkg/domain\""));
  EXPECT_THAT(model, HasSubstr("\"time\""));
}

// The skeleton writes the factory files first; later domain runs add one function each. A domain
// run of another framework and parent path (beego, crm) adds its own imports to the same file.
TEST_F(DomainTest, FactoryFunctionsJoinTheSkeletonsFactoryFilesOnce) {
  ASSERT_EQ(Gen({"--pf", "pg"}, "go-project").status, 0);
  ASSERT_EQ(Gen({"--mn", "user", "--pf", "pg"}).status, 0);
  ASSERT_EQ(Gen({"--mn", "customer", "--pf", "beego", "--pp", "crm"}).status, 0);
  ASSERT_EQ(Gen({"--mn", "payment", "--mt", "domainService", "--pf", "pg"}).status, 0);
  // Repeating a run must neither append a second CreateUserRepository nor print a path.
  Result again = Gen({"--mn", "user", "--pf", "pg"});
  EXPECT_EQ(again.out, "\n");

  const std::string repositories = Read(kRepositoryFactory);
  EXPECT_EQ(Count(repositories, "func CreateUserRepository("), 1u);
  EXPECT_EQ(Count(repositories, "func CreateCustomerRepository("), 1u);
  // Appending adds functions and imports but never a second package clause.
  EXPECT_EQ(Count(repositories, "package factory"), 1u);
  for (const char* import : {"\"example/shop/pkg/domain\"", "\"example/shop/pkg/domain/crm\"",
                             "\"example/shop/pkg/infrastructure/repository\"",
                             "\"github.com/orvane/drumelib/transaction/pg\"",
                             "beegoTransaction \"github.com/orvane/drumelib/transaction/beego\""}) {
    EXPECT_THAT(repositories, HasSubstr(import));
  }
  const std::string services = Read(kServiceFactory);
  EXPECT_THAT(services, HasSubstr("func CreatePaymentService(options map[string]interface{}) "
                                  "(service.PaymentService, error) {"));
  for (const char* import : {"\"example/shop/pkg/domain/service\"",
                             "domainService \"example/shop/pkg/infrastructure/domain_service\"",
                             "pgTransaction \"github.com/orvane/drumelib/transaction/pg\""}) {
    EXPECT_THAT(services, HasSubstr(import));
  }
}

// Every option combination, each in its own project next to the skeleton it builds on.
const std::vector<std::vector<std::string>> kProjects[] = {
    {{"--pf", "pg"},
     {"--mn", "address", "--mt", "valueObject"},
     {"--mn", "orderItem", "--mt", "valueObject"},
     {"--mn", "customer", "--pf", "pg"},
     {"--mn", "user", "--pf", "pg"},
     {"--mn", "payment", "--mt", "domainService", "--pf", "pg"}},
    {{"--pf", "beego"},
     {"--mn", "address", "--mt", "valueObject", "--pp", "crm/accounts"},
     {"--mn", "orderItem", "--mt", "valueObject", "--pp", "crm/accounts"},
     {"--mn", "customer", "--pf", "beego", "--pp", "crm/accounts"},
     {"--mn", "user", "--pf", "beego"},
     {"--mn", "payment", "--mt", "domainService", "--pp", "crm"}},
    {{},  // no skeleton: the factory files are started by the domain generator
     {"--mn", "address", "--mt", "valueObject", "--pp", "sales/east"},
     {"--mn", "orderItem", "--mt", "valueObject", "--pp", "sales/east"},
     {"--mn", "customer", "--pf", "pg", "--pp", "sales/east"},
     {"--mn", "payment", "--mt", "domainService", "--pf", "pg", "--pp", "sales/east"}},
};

// Each project of kProjects is generated from scratch. The paths the domain runs print are then
// handed to gofmt -l, which lists any file whose formatting it would change, so an empty result
// means all are formatted. Finally, the whole module is built.
TEST_F(DomainTest, GeneratedGoIsFormattedAndTypeChecks) {
  if (!HaveTool("gofmt") || !HaveTool("go")) {
    GTEST_SKIP() << "the Go toolchain is not installed (scripts/install-deps.sh --oracles)";
  }
  for (const auto& runs : kProjects) {
    SCOPED_TRACE(::testing::PrintToString(runs));
    fs::remove_all(Out());
    // An empty first row means no skeleton, so the factory files must be created by the domain
    // runs themselves.
    if (!runs[0].empty()) {
      ASSERT_EQ(Gen(runs[0], "go-project").status, 0);
    }
    std::string written;  // the files of the domain runs, appended factory files included
    for (size_t i = 1; i < runs.size(); ++i) {
      Result r = Gen(runs[i]);
      ASSERT_EQ(r.status, 0) << r.err;
      // Each path gets a leading space so that the string can be appended directly after "gofmt
      // -l".
      for (const std::string& path : Lines(r.out)) written += " " + path;
    }
    // Without any path, gofmt -l would read standard input instead of checking files.
    ASSERT_NE(written, "");
    EXPECT_EQ(Capture("gofmt -l" + written), "");
    // GoBuild returns an empty string when the module builds; any other result is the toolchain's
    // complaint.
    EXPECT_EQ(gotool::GoBuild(Out(), "example/shop"), "");
  }
}

}  // namespace
}  // namespace vantor::testing
