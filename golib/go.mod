module github.com/orvane/drumelib

go 1.19

require (
	github.com/IBM/sarama v1.43.0
	github.com/astaxie/beego v1.12.3
	github.com/go-pg/pg/v9 v9.2.1
	github.com/sirupsen/logrus v1.9.0
)

require golang.org/x/sys v0.3.0 // indirect
