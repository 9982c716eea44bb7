module github.com/go-pg/pg/v9

go 1.19
