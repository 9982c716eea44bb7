package beego

func TransformDomainModelToBeegoModel(domainModel interface{}, beegoModel interface{}) error {
	return nil
}

func TransformBeegoModelToDomainModel(domainModel interface{}, beegoModel interface{}) error {
	return nil
}
