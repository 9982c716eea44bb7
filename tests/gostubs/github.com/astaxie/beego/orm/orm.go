package orm

import "errors"

type DriverType int

const (
	_ DriverType = iota
	DRMySQL
	DRSqlite
	DROracle
	DRPostgres
	DRTiDB
)

func RegisterDriver(driverName string, typ DriverType) error { return nil }

func RegisterDataBase(aliasName, driverName, dataSource string, params ...int) error { return nil }

func RunSyncdb(name string, force bool, verbose bool) error { return nil }

// ErrNoRows is returned by One when no row matches.
var ErrNoRows = errors.New("<QuerySeter> no row found")
