// Package beego maps domain objects to beego ORM models and back, field by field, as the
// models' struct tags say. A model field tagged
//
//	AddressCity string `domain:"path(Address.City)"`
//
// holds the domain object's Address.City (pointers on the way are followed, and allocated when
// reading a model into a domain object); with the option json,
//
//	Tags string `domain:"path(Tags),json" orm:"type(text)"`
//
// the field holds the JSON text of the domain value, for slices, maps and structs a column
// cannot hold. Model fields without the tag are left alone.
package beego

import (
	"encoding/json"
	"errors"
	"fmt"
	"reflect"
	"strings"
)

// TagName is the struct tag key read on model fields.
const TagName = "domain"

var (
	// ErrNotStructPointer: an argument is not a non-nil pointer to a struct.
	ErrNotStructPointer = errors.New("not a non-nil pointer to a struct")
	// ErrBadTag: a domain tag is not path(A.B...) followed by known options.
	ErrBadTag = errors.New("malformed domain tag")
	// ErrNoField: a path names no exported field of the domain object.
	ErrNoField = errors.New("no such domain field")
	// ErrTypeMismatch: the model field cannot hold the domain value, or the other way round.
	ErrTypeMismatch = errors.New("incompatible types")
	// ErrUnexported: a tagged model field is unexported, or a path goes through a nil embedded
	// pointer to an unexported struct, which cannot be allocated.
	ErrUnexported = errors.New("unexported field")
)

// TransformDomainModelToBeegoModel copies the domain object into the model's tagged fields.
// A path through a nil pointer gives the model field its zero value.
func TransformDomainModelToBeegoModel(domainModel interface{}, beegoModel interface{}) error {
	return transform(domainModel, beegoModel, toModel)
}

// TransformBeegoModelToDomainModel copies the model's tagged fields into the domain object,
// allocating nested structs on the way unless the model value is zero. An empty JSON field
// leaves the domain value as it is.
func TransformBeegoModelToDomainModel(domainModel interface{}, beegoModel interface{}) error {
	return transform(domainModel, beegoModel, toDomain)
}

type direction int

const (
	toModel direction = iota
	toDomain
)

type mapping struct {
	path   []string
	asJSON bool
}

func transform(domainModel, beegoModel interface{}, dir direction) error {
	d, err := structOf(domainModel)
	if err != nil {
		return fmt.Errorf("domain object %T: %w", domainModel, err)
	}
	m, err := structOf(beegoModel)
	if err != nil {
		return fmt.Errorf("model %T: %w", beegoModel, err)
	}
	mt := m.Type()
	for i := 0; i < mt.NumField(); i++ {
		tag, ok := mt.Field(i).Tag.Lookup(TagName)
		if !ok {
			continue
		}
		name := mt.Name() + "." + mt.Field(i).Name
		if !mt.Field(i).IsExported() {
			return fmt.Errorf("%s: %w: a tagged model field must be exported", name, ErrUnexported)
		}
		mp, err := parseTag(tag)
		if err != nil {
			return fmt.Errorf("%s: %w", name, err)
		}
		if dir == toModel {
			err = copyToModel(d, m.Field(i), mp)
		} else {
			err = copyToDomain(d, m.Field(i), mp)
		}
		if err != nil {
			return fmt.Errorf("%s <-> %s: %w", name, strings.Join(mp.path, "."), err)
		}
	}
	return nil
}

func structOf(v interface{}) (reflect.Value, error) {
	rv := reflect.ValueOf(v)
	if rv.Kind() != reflect.Pointer || rv.IsNil() || rv.Elem().Kind() != reflect.Struct {
		return reflect.Value{}, ErrNotStructPointer
	}
	return rv.Elem(), nil
}

func parseTag(tag string) (mapping, error) {
	spec, opts, _ := strings.Cut(tag, ",")
	if !strings.HasPrefix(spec, "path(") || !strings.HasSuffix(spec, ")") {
		return mapping{}, fmt.Errorf("%w %q", ErrBadTag, tag)
	}
	mp := mapping{path: strings.Split(spec[len("path("):len(spec)-1], ".")}
	for _, seg := range mp.path {
		if seg == "" {
			return mapping{}, fmt.Errorf("%w %q: empty path segment", ErrBadTag, tag)
		}
	}
	for opts != "" {
		var opt string
		opt, opts, _ = strings.Cut(opts, ",")
		if opt != "json" {
			return mapping{}, fmt.Errorf("%w %q: unknown option %q", ErrBadTag, tag, opt)
		}
		mp.asJSON = true
	}
	return mp, nil
}

// field returns the struct field seg of v, following pointers, embedded ones of a promoted
// field included; allocate says whether nil pointers are filled in (else an invalid Value comes
// back for a path through nil).
func field(v reflect.Value, seg string, allocate bool) (reflect.Value, error) {
	v, err := deref(v, allocate)
	if err != nil || !v.IsValid() {
		return v, err
	}
	if v.Kind() != reflect.Struct {
		return reflect.Value{}, fmt.Errorf("%w: %s is not a struct", ErrNoField, v.Type())
	}
	sf, ok := v.Type().FieldByName(seg)
	if !ok || !sf.IsExported() {
		return reflect.Value{}, fmt.Errorf("%w: %s has no field %s", ErrNoField, v.Type(), seg)
	}
	for i, x := range sf.Index {
		if i > 0 {
			// v is an embedded struct field on the way to a promoted one.
			if v, err = deref(v, allocate); err != nil || !v.IsValid() {
				return v, err
			}
		}
		v = v.Field(x)
	}
	return v, nil
}

// deref follows pointers from v. A nil one gives an invalid Value, or when allocate is set a
// new zero value, unless it cannot be set (an embedded pointer to an unexported struct).
func deref(v reflect.Value, allocate bool) (reflect.Value, error) {
	for v.Kind() == reflect.Pointer {
		if v.IsNil() {
			if !allocate {
				return reflect.Value{}, nil
			}
			if !v.CanSet() {
				return reflect.Value{}, fmt.Errorf("%w: cannot allocate the nil %s", ErrUnexported, v.Type())
			}
			v.Set(reflect.New(v.Type().Elem()))
		}
		v = v.Elem()
	}
	return v, nil
}

func copyToModel(d, dst reflect.Value, mp mapping) error {
	src := d
	for _, seg := range mp.path {
		var err error
		if src, err = field(src, seg, false); err != nil {
			return err
		}
		if !src.IsValid() {
			dst.Set(reflect.Zero(dst.Type()))
			return nil
		}
	}
	if !mp.asJSON {
		return assign(dst, src)
	}
	text, err := json.Marshal(src.Interface())
	if err != nil {
		return err
	}
	return setText(dst, text)
}

func copyToDomain(d, src reflect.Value, mp mapping) error {
	if src.IsZero() && throughNil(d, mp.path) {
		return nil
	}
	dst := d
	for _, seg := range mp.path {
		var err error
		if dst, err = field(dst, seg, true); err != nil {
			return err
		}
	}
	if !mp.asJSON {
		return assign(dst, src)
	}
	text, err := textOf(src)
	if err != nil || len(text) == 0 {
		return err
	}
	return json.Unmarshal(text, dst.Addr().Interface())
}

// throughNil reports whether the path passes through a nil pointer before its last field (an
// embedded one of a promoted field included).
func throughNil(v reflect.Value, path []string) bool {
	for _, seg := range path {
		next, err := field(v, seg, false)
		if err != nil {
			return false
		}
		if !next.IsValid() {
			return true
		}
		v = next
	}
	return false
}

func setText(dst reflect.Value, text []byte) error {
	switch {
	case dst.Kind() == reflect.String:
		dst.SetString(string(text))
	case dst.Kind() == reflect.Slice && dst.Type().Elem().Kind() == reflect.Uint8:
		dst.SetBytes(text)
	default:
		return fmt.Errorf("%w: a json field must be a string or []byte, not %s", ErrTypeMismatch, dst.Type())
	}
	return nil
}

func textOf(src reflect.Value) ([]byte, error) {
	switch {
	case src.Kind() == reflect.String:
		return []byte(src.String()), nil
	case src.Kind() == reflect.Slice && src.Type().Elem().Kind() == reflect.Uint8:
		return src.Bytes(), nil
	}
	return nil, fmt.Errorf("%w: a json field must be a string or []byte, not %s", ErrTypeMismatch, src.Type())
}

// assign sets dst from src: the same type, a pointer on either side (a zero value gives a nil
// pointer), or numbers (and strings) of different types whose value fits.
func assign(dst, src reflect.Value) error {
	switch {
	case src.Type().AssignableTo(dst.Type()):
		dst.Set(src)
		return nil
	case src.Kind() == reflect.Pointer:
		if src.IsNil() {
			dst.Set(reflect.Zero(dst.Type()))
			return nil
		}
		return assign(dst, src.Elem())
	case dst.Kind() == reflect.Pointer:
		// A column cannot tell nil from a zero value; nil is the domain's "not set".
		if src.IsZero() {
			dst.Set(reflect.Zero(dst.Type()))
			return nil
		}
		target := reflect.New(dst.Type().Elem())
		if err := assign(target.Elem(), src); err != nil {
			return err
		}
		dst.Set(target)
		return nil
	case isNumber(src.Kind()) && isNumber(dst.Kind()), src.Kind() == reflect.String && dst.Kind() == reflect.String:
		converted := src.Convert(dst.Type())
		if !fits(src, converted) {
			return fmt.Errorf("%w: %v does not fit in %s", ErrTypeMismatch, src.Interface(), dst.Type())
		}
		dst.Set(converted)
		return nil
	}
	return fmt.Errorf("%w: %s and %s", ErrTypeMismatch, src.Type(), dst.Type())
}

func isNumber(k reflect.Kind) bool {
	return k >= reflect.Int && k <= reflect.Float64
}

// fits reports whether a conversion kept the value: no overflow, lost sign or lost fraction.
// Between floats only precision differs, which a float column is expected to lose.
func fits(src, converted reflect.Value) bool {
	switch {
	case src.Kind() == reflect.String, src.CanFloat() && converted.CanFloat():
		return true
	case src.CanInt() && converted.CanUint() && src.Int() < 0:
		return false
	case src.CanUint() && converted.CanInt() && converted.Int() < 0:
		return false
	}
	return converted.Convert(src.Type()).Interface() == src.Interface()
}
