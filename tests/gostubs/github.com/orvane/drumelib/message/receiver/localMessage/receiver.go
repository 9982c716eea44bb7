package localMessage

import "github.com/orvane/drumelib/core/application"

// MessageConverter turns a stored message into the value a handler receives.
type MessageConverter interface {
	Convert(message *application.Message) (interface{}, error)
}

func NewLocalMessageReceiver(converterType string, converter MessageConverter, storeType string, storeOptions map[string]interface{}) (application.MessageReceiver, error) {
	return nil, nil
}
