package orm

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
