package tool_funs

import "reflect"

// IntOption reads the option `key` as an int, whatever integer type the query's field has (a
// list query's offset may be an int, an int32 or an int64). It reports false when the option is
// missing, is not an integer, or does not fit an int.
func IntOption(options map[string]interface{}, key string) (int, bool) {
	value, ok := options[key]
	if !ok || value == nil {
		return 0, false
	}
	rv := reflect.ValueOf(value)
	switch rv.Kind() {
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64:
		n := rv.Int()
		if int64(int(n)) != n {
			return 0, false
		}
		return int(n), true
	case reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64:
		n := rv.Uint()
		if n > uint64(^uint(0)>>1) {
			return 0, false
		}
		return int(n), true
	}
	return 0, false
}
