module github.com/orvane/drumelib

go 1.19

require (
	github.com/IBM/sarama v1.43.0
	github.com/astaxie/beego v1.12.3
	github.com/go-pg/pg/v9 v9.2.1
)

replace (
	github.com/IBM/sarama => ../../IBM/sarama
	github.com/astaxie/beego => ../../astaxie/beego
	github.com/go-pg/pg/v9 => ../../go-pg/pg/v9
)
