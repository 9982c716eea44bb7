#pragma once
// Module paths of the open-source packages generated Go code imports. One major version of each
// is chosen and used everywhere, because the calls the generators write fit that version's API:
// beego v1 (orm, validation), go-pg v9, sarama v1 and the MySQL driver.
namespace vantor::go_service {

inline constexpr char kBeegoModule[] = "github.com/astaxie/beego";
inline constexpr char kBeegoOrmPackage[] = "github.com/astaxie/beego/orm";
inline constexpr char kBeegoValidationPackage[] = "github.com/astaxie/beego/validation";
inline constexpr char kGoPgModule[] = "github.com/go-pg/pg/v9";
inline constexpr char kGoPgOrmPackage[] = "github.com/go-pg/pg/v9/orm";
inline constexpr char kSaramaModule[] = "github.com/IBM/sarama";
inline constexpr char kMysqlDriverModule[] = "github.com/go-sql-driver/mysql";
// The integration tests: httpexpect v2, ginkgo v1 and gomega.
inline constexpr char kHttpexpectModule[] = "github.com/gavv/httpexpect/v2";
inline constexpr char kGinkgoModule[] = "github.com/onsi/ginkgo";
inline constexpr char kGomegaModule[] = "github.com/onsi/gomega";
// The support library's logger.
inline constexpr char kLogrusModule[] = "github.com/sirupsen/logrus";

struct ModuleVersion {
  const char* path;
  const char* version;
};

// The version of each module above a generated go.mod requires: the one whose API the generated
// calls were written against.
inline constexpr ModuleVersion kModuleVersions[] = {
    {kBeegoModule, "v1.12.3"},      {kGoPgModule, "v9.2.1"},        {kSaramaModule, "v1.43.0"},
    {kMysqlDriverModule, "v1.7.1"}, {kHttpexpectModule, "v2.16.0"}, {kGinkgoModule, "v1.16.5"},
    {kGomegaModule, "v1.27.10"},    {kLogrusModule, "v1.9.0"},
};

}  // namespace vantor::go_service
