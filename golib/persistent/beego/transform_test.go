package beego

import (
	"errors"
	"reflect"
	"testing"
)

// The shapes generated entities and beego models have.
type Address struct {
	City    string `json:"city"`
	ZipCode string `json:"zipCode"`
}

type User struct {
	Id       int64
	Name     string
	Age      int32
	Nickname *string
	Tags     []string
	Address  *Address
	Contacts []*Address
}

type UserModel struct {
	Id             int64  `domain:"path(Id)" orm:"pk"`
	Name           string `domain:"path(Name)"`
	Age            int64  `domain:"path(Age)"`
	Nickname       string `domain:"path(Nickname)"`
	Tags           string `domain:"path(Tags),json" orm:"type(text)"`
	AddressCity    string `domain:"path(Address.City)"`
	AddressZipCode string `domain:"path(Address.ZipCode)"`
	Contacts       []byte `domain:"path(Contacts),json"`
	Version        int
}

func TestRoundTrip(t *testing.T) {
	nick := "al"
	cases := []struct {
		name  string
		user  User
		model UserModel
	}{
		{"every field",
			User{Id: 7, Name: "Al", Age: 30, Nickname: &nick, Tags: []string{"a", "b"},
				Address:  &Address{City: "Hangzhou", ZipCode: "310000"},
				Contacts: []*Address{{City: "Ningbo"}}},
			UserModel{Id: 7, Name: "Al", Age: 30, Nickname: "al", Tags: `["a","b"]`,
				AddressCity: "Hangzhou", AddressZipCode: "310000",
				Contacts: []byte(`[{"city":"Ningbo","zipCode":""}]`)}},
		{"nil pointers and slices",
			User{Id: 8},
			UserModel{Id: 8, Tags: "null", Contacts: []byte("null")}},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			model := UserModel{Version: 3}
			if err := TransformDomainModelToBeegoModel(&c.user, &model); err != nil {
				t.Fatal(err)
			}
			c.model.Version = 3 // untagged: left alone
			if !reflect.DeepEqual(model, c.model) {
				t.Errorf("model\n got  %+v\n want %+v", model, c.model)
			}
			var back User
			if err := TransformBeegoModelToDomainModel(&back, &model); err != nil {
				t.Fatal(err)
			}
			if !reflect.DeepEqual(back, c.user) {
				t.Errorf("domain object\n got  %+v\n want %+v", back, c.user)
			}
		})
	}
}

func TestEmptyJSONLeavesDomainValue(t *testing.T) {
	user := User{Tags: []string{"kept"}}
	if err := TransformBeegoModelToDomainModel(&user, &UserModel{}); err != nil {
		t.Fatal(err)
	}
	if !reflect.DeepEqual(user.Tags, []string{"kept"}) || user.Address != nil {
		t.Errorf("got %+v", user)
	}
}

func TestFailures(t *testing.T) {
	type badTag struct {
		Name string `domain:"Name"`
	}
	type unknownOption struct {
		Name string `domain:"path(Name),yaml"`
	}
	type emptySegment struct {
		City string `domain:"path(Address..City)"`
	}
	type noField struct {
		Email string `domain:"path(Email)"`
	}
	type throughNonStruct struct {
		X string `domain:"path(Name.X)"`
	}
	type wrongType struct {
		Name int `domain:"path(Name)"`
	}
	type tooSmall struct {
		Id int8 `domain:"path(Id)"`
	}
	type jsonInt struct {
		Tags int `domain:"path(Tags),json"`
	}
	user := &User{Id: 300, Name: "x"}
	cases := []struct {
		name   string
		domain interface{}
		model  interface{}
		want   error
	}{
		{"tag without path", user, &badTag{}, ErrBadTag},
		{"unknown option", user, &unknownOption{}, ErrBadTag},
		{"empty segment", user, &emptySegment{}, ErrBadTag},
		{"missing field", user, &noField{}, ErrNoField},
		{"path through a string", user, &throughNonStruct{}, ErrNoField},
		{"string into int", user, &wrongType{}, ErrTypeMismatch},
		{"300 into int8", user, &tooSmall{}, ErrTypeMismatch},
		{"json into int", user, &jsonInt{}, ErrTypeMismatch},
		{"model not a pointer", user, UserModel{}, ErrNotStructPointer},
		{"nil domain object", (*User)(nil), &UserModel{}, ErrNotStructPointer},
		{"domain object not a struct", new(int), &UserModel{}, ErrNotStructPointer},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			if err := TransformDomainModelToBeegoModel(c.domain, c.model); !errors.Is(err, c.want) {
				t.Errorf("to model: %v, want %v", err, c.want)
			}
		})
	}
	// Reading back: a negative model value cannot go into an unsigned domain field.
	type counter struct{ N uint }
	type counterModel struct {
		N int `domain:"path(N)"`
	}
	if err := TransformBeegoModelToDomainModel(&counter{}, &counterModel{N: -1}); !errors.Is(err, ErrTypeMismatch) {
		t.Errorf("-1 into uint: %v", err)
	}
}

// Embedded pointers: promoted fields are read through them and allocated on the way back, and
// shapes reflect cannot set are errors, not panics.
type Audit struct {
	CreatedBy string
}

type audit struct {
	UpdatedBy string
}

type Order struct {
	Id int64
	*Audit
	*audit
}

type OrderModel struct {
	Id        int64  `domain:"path(Id)"`
	CreatedBy string `domain:"path(CreatedBy)"`
}

type hiddenUpdater struct {
	UpdatedBy string `domain:"path(UpdatedBy)"`
}

type lowerCaseTag struct {
	name string `domain:"path(Id)"`
}

func TestEmbeddedPointersAndUnexportedFields(t *testing.T) {
	cases := []struct {
		name string
		run  func() error
		want error
	}{
		{"nil embedded pointer read as zero", func() error {
			return TransformDomainModelToBeegoModel(&Order{Id: 1}, &OrderModel{CreatedBy: "old"})
		}, nil},
		{"tagged unexported model field, to model", func() error {
			return TransformDomainModelToBeegoModel(&Order{Id: 1}, &lowerCaseTag{})
		}, ErrUnexported},
		{"tagged unexported model field, to domain", func() error {
			return TransformBeegoModelToDomainModel(&Order{}, &lowerCaseTag{name: "x"})
		}, ErrUnexported},
		{"nil embedded pointer to an unexported struct cannot be allocated", func() error {
			return TransformBeegoModelToDomainModel(&Order{}, &hiddenUpdater{UpdatedBy: "bo"})
		}, ErrUnexported},
		{"nil embedded pointer to an unexported struct read as zero", func() error {
			return TransformDomainModelToBeegoModel(&Order{}, &hiddenUpdater{UpdatedBy: "bo"})
		}, nil},
	}
	for _, c := range cases {
		t.Run(c.name, func(t *testing.T) {
			if err := c.run(); !errors.Is(err, c.want) || (c.want == nil) != (err == nil) {
				t.Errorf("got %v, want %v", err, c.want)
			}
		})
	}

	model := OrderModel{CreatedBy: "old"}
	if err := TransformDomainModelToBeegoModel(&Order{Id: 1}, &model); err != nil || model != (OrderModel{Id: 1}) {
		t.Errorf("to model through nil: %+v, %v", model, err)
	}
	order := Order{}
	if err := TransformBeegoModelToDomainModel(&order, &OrderModel{Id: 2, CreatedBy: "al"}); err != nil ||
		order.Audit == nil || order.CreatedBy != "al" || order.Id != 2 {
		t.Errorf("to domain: %+v, %v", order, err)
	}
	order = Order{}
	if err := TransformBeegoModelToDomainModel(&order, &OrderModel{Id: 3}); err != nil || order.Audit != nil {
		t.Errorf("a zero value allocated the embedded struct: %+v, %v", order, err)
	}
	model = OrderModel{}
	if err := TransformDomainModelToBeegoModel(&Order{Id: 4, Audit: &Audit{CreatedBy: "cy"}}, &model); err != nil || model.CreatedBy != "cy" {
		t.Errorf("to model through a set pointer: %+v, %v", model, err)
	}
	hidden := hiddenUpdater{UpdatedBy: "bo"}
	if err := TransformDomainModelToBeegoModel(&Order{audit: &audit{UpdatedBy: "di"}}, &hidden); err != nil || hidden.UpdatedBy != "di" {
		t.Errorf("promoted through a set unexported pointer: %+v, %v", hidden, err)
	}
}
