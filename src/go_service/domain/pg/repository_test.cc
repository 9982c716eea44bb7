/*
 * Tests RepositoryData::LoadFrom's statement pieces and import names on an id-only schema and on a
 * three-member one, and checks go-pg column naming through GoPgColumn and QuotedColumn.
 */
#include "go_service/domain/pg/repository.h"

#include <gtest/gtest.h>

#include "dsl/expr/testing.h"
#include "go_service/domain/pg/column.h"

namespace vantor::go_service::domain::pg {
namespace {

namespace expr = dsl::expr;

TEST(PgRepositoryDataTest, SqlPiecesFollowTheMembers) {
  expr::testing::Builder b;
  expr::ProjectExpr project;
  project.Repository = "example/shop";

  // With only id, the insert binds no value and every update list is empty except UpdateValueStr,
  // which still holds the Identify() for WHERE id=?; an empty parent path gives the plain domain
  // package.
  RepositoryData only_id;
  only_id.LoadFrom(*b.Schema("user", b.Obj({{"id", expr::Int64()}})), project, "");
  EXPECT_EQ(only_id.InsertScanStr, "&user.Id");
  EXPECT_EQ(only_id.InsertSqlIntoStr, "\\\"id\\\"");
  EXPECT_EQ(only_id.InsertSqlValuesStr, "DEFAULT");
  EXPECT_EQ(only_id.InsertSqlReturningStr, "\\\"id\\\"");
  EXPECT_EQ(only_id.InsertValueStr, "");
  EXPECT_EQ(only_id.UpdateScanStr, "");
  EXPECT_EQ(only_id.UpdateSqlSetStr, "");
  EXPECT_EQ(only_id.UpdateSqlReturningStr, "");
  EXPECT_EQ(only_id.UpdateValueStr, "user.Identify()");
  EXPECT_EQ(only_id.ParentPath, "domain");
  EXPECT_EQ(only_id.DomainImportPath, "example/shop/pkg/domain");

  // The array member codes shows pg.Array wrapping in both scans and values, and the id stays out
  // of every update list.
  RepositoryData data;
  data.LoadFrom(*b.Schema("orderItem", b.Obj({{"id", expr::Int64()},
                                              {"createTime", expr::DateTime()},
                                              {"codes", b.ArrayOf(expr::Int())}})),
                project, "sales/orders");
  EXPECT_EQ(data.SnakeCaseName, "order_item");
  EXPECT_EQ(data.InsertScanStr, "&orderItem.Id, &orderItem.CreateTime, pg.Array(&orderItem.Codes)");
  EXPECT_EQ(data.InsertSqlIntoStr, R"(\"id\", \"create_time\", \"codes\")");
  EXPECT_EQ(data.InsertSqlValuesStr, "DEFAULT, ?, ?");
  EXPECT_EQ(data.InsertValueStr, "orderItem.CreateTime, pg.Array(orderItem.Codes)");
  EXPECT_EQ(data.UpdateSqlSetStr, R"(\"create_time\"=?, \"codes\"=?)");
  EXPECT_EQ(data.UpdateValueStr,
            "orderItem.CreateTime, pg.Array(orderItem.Codes), orderItem.Identify()");
  ASSERT_EQ(data.ModelFields.size(), 3u);
  EXPECT_EQ(data.ModelFields[1].FieldFirstUpperName, "CreateTime");
  EXPECT_EQ(data.ParentPath, "domain_sales_orders");  // the alias of the whole parent path
  EXPECT_EQ(data.DomainImportPath, "example/shop/pkg/domain/sales/orders");
}

// Columns are the ones go-pg derives from the Go field names, whatever the description wrote.
TEST(PgColumnTest, FollowsGoPgFieldNames) {
  // A run of capitals stays one word (HTTPServer to http_server, UserID to user_id), and an
  // all-lower run is not split (Userid). QuotedColumn snake-cases a DSL name before wrapping it in
  // escaped quotes.
  const std::pair<const char*, const char*> cases[] = {
      {"Id", "id"},
      {"UserId", "user_id"},
      {"UserID", "user_id"},
      {"HTTPServer", "http_server"},
      {"ShippingAddress", "shipping_address"},
      {"X", "x"},
      {"Userid", "userid"},
  };
  for (const auto& [field, column] : cases) EXPECT_EQ(GoPgColumn(field), column) << field;
  EXPECT_EQ(QuotedColumn("user-name"), R"(\"user_name\")");
  EXPECT_EQ(QuotedColumn("userId"), R"(\"user_id\")");
}

}  // namespace
}  // namespace vantor::go_service::domain::pg
