package localMessage

import "github.com/orvane/drumelib/core/application"

func NewLocalMessagePublisher(storeType string, storeOptions map[string]interface{}) (application.MessagePublisher, error) {
	return nil, nil
}
