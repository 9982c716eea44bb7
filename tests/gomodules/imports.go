// Package gomodules pins the real modules generated Go projects and the support library are
// built against in the tests: every package they may import is named here, so that `go mod
// tidy` keeps each module, and its go.sum holds the checksum of every module a generated
// project's build can need.
package gomodules

import (
	_ "github.com/IBM/sarama"
	_ "github.com/astaxie/beego"
	_ "github.com/astaxie/beego/context"
	_ "github.com/astaxie/beego/orm"
	_ "github.com/astaxie/beego/validation"
	_ "github.com/gavv/httpexpect/v2"
	_ "github.com/go-pg/pg/v9"
	_ "github.com/go-pg/pg/v9/orm"
	_ "github.com/go-sql-driver/mysql"
	_ "github.com/onsi/ginkgo"
	_ "github.com/onsi/gomega"
	_ "github.com/sirupsen/logrus"

	_ "github.com/orvane/drumelib/core/application"
	_ "github.com/orvane/drumelib/core/domain"
	_ "github.com/orvane/drumelib/log"
	_ "github.com/orvane/drumelib/log/logrus"
	_ "github.com/orvane/drumelib/message/localstore"
	_ "github.com/orvane/drumelib/message/publisher/kafkaMessage/sarama"
	_ "github.com/orvane/drumelib/message/publisher/localMessage"
	_ "github.com/orvane/drumelib/message/receiver/localMessage"
	_ "github.com/orvane/drumelib/mom/kafka/sarama"
	_ "github.com/orvane/drumelib/persistent/beego"
	_ "github.com/orvane/drumelib/persistent/pg/hooks"
	_ "github.com/orvane/drumelib/transaction/beego"
	_ "github.com/orvane/drumelib/transaction/pg"
	_ "github.com/orvane/drumelib/utils/tool_funs"
	_ "github.com/orvane/drumelib/web/beego/filters"
	_ "github.com/orvane/drumelib/web/beego/utils"
)
