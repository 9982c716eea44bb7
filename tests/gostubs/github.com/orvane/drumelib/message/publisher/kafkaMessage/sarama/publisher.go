package sarama

import (
	"github.com/orvane/drumelib/core/application"
	"github.com/orvane/drumelib/log"
)

func NewKafkaSaramaMessagePublisher(kafkaHosts string, logger log.Logger) (application.MessagePublisher, error) {
	return nil, nil
}
