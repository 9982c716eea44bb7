package sarama

import (
	"github.com/IBM/sarama"
	"github.com/orvane/drumelib/log"
)

func StartConsume(kafkaHosts string, groupId string, messageHandlerMap map[string]func(message *sarama.ConsumerMessage) error, logger log.Logger) error {
	return nil
}
