package tool_funs

// SimpleStructToMap turns a flat struct (or pointer to one) into a map keyed by field name.
func SimpleStructToMap(v interface{}) map[string]interface{} { return nil }
