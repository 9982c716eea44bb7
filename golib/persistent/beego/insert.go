package beego

import (
	"fmt"

	"github.com/astaxie/beego/orm"
)

// Insert saves a new domain object: it copies the domain object into the model, inserts the
// model with ormer, and copies the model back, so that what the database gave the row (the id
// of an auto primary key, which beego's Insert sets on the model) reaches the domain object. It
// returns the id Insert returned.
func Insert(ormer orm.Ormer, domainModel interface{}, beegoModel interface{}) (int64, error) {
	if err := TransformDomainModelToBeegoModel(domainModel, beegoModel); err != nil {
		return 0, err
	}
	id, err := ormer.Insert(beegoModel)
	if err != nil {
		return 0, fmt.Errorf("insert %T: %w", beegoModel, err)
	}
	if err := TransformBeegoModelToDomainModel(domainModel, beegoModel); err != nil {
		return id, err
	}
	return id, nil
}
