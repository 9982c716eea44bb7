module github.com/gavv/httpexpect/v2

go 1.19
