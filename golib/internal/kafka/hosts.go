// Package kafka holds what the Kafka publisher and consumer share.
package kafka

import "strings"

// SplitHosts turns "a:9092, b:9092" into its hosts, dropping empty entries.
func SplitHosts(kafkaHosts string) []string {
	var hosts []string
	for _, h := range strings.Split(kafkaHosts, ",") {
		if h = strings.TrimSpace(h); h != "" {
			hosts = append(hosts, h)
		}
	}
	return hosts
}
