// Package domain names the roles of the types of a domain layer.
package domain

// Entity is a domain object with an identity. Identify returns nil while the entity has not
// been given one (before it is first saved).
type Entity interface {
	Identify() interface{}
}

// Updatable is an entity that takes changes as a map from field keys to values, the form in
// which commands arrive (see tool_funs.SimpleStructToMap).
type Updatable interface {
	Update(data map[string]interface{}) error
}
