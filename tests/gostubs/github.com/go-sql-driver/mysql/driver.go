// Package mysql registers the "mysql" database/sql driver when imported.
package mysql
