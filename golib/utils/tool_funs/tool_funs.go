// Package tool_funs holds small helpers generated services share.
package tool_funs

import (
	"reflect"
	"strings"
)

// SimpleStructToMap turns a flat struct (or a pointer to one) into a map for an entity's Update
// or a repository's query options. Keys follow encoding/json: the name of the field's json tag,
// or the field name when it has none; fields tagged "-" and unexported fields are left out, and
// so is a zero value of an "omitempty" field, so that a command field the client did not send
// does not overwrite the entity's value. Embedded structs without a tag are flattened. Values
// keep their Go types (an int32 field gives an int32), because Update asserts them.
// Anything but a struct or a non-nil pointer to one gives an empty map.
func SimpleStructToMap(v interface{}) map[string]interface{} {
	out := make(map[string]interface{})
	rv := reflect.ValueOf(v)
	for rv.Kind() == reflect.Pointer {
		if rv.IsNil() {
			return out
		}
		rv = rv.Elem()
	}
	if rv.Kind() == reflect.Struct {
		addFields(out, rv)
	}
	return out
}

func addFields(out map[string]interface{}, rv reflect.Value) {
	rt := rv.Type()
	for i := 0; i < rt.NumField(); i++ {
		field := rt.Field(i)
		tag, hasTag := field.Tag.Lookup("json")
		if tag == "-" {
			continue
		}
		name, opts, _ := strings.Cut(tag, ",")
		value := rv.Field(i)
		if field.Anonymous && !hasTag {
			for value.Kind() == reflect.Pointer && !value.IsNil() {
				value = value.Elem()
			}
			if value.Kind() == reflect.Struct {
				addFields(out, value)
				continue
			}
		}
		if !field.IsExported() {
			continue
		}
		if name == "" {
			name = field.Name
		}
		if hasOption(opts, "omitempty") && value.IsZero() {
			continue
		}
		out[name] = value.Interface()
	}
}

func hasOption(opts, want string) bool {
	for opts != "" {
		var opt string
		opt, opts, _ = strings.Cut(opts, ",")
		if opt == want {
			return true
		}
	}
	return false
}
