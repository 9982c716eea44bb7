// Stand-in of gomega v1.27.10's types package.
package types

import "time"

// GomegaFailHandler is called when an assertion fails (ginkgo's Fail fits it).
type GomegaFailHandler func(message string, callerSkip ...int)

// GomegaTestingT is the part of *testing.T RegisterTestingT uses.
type GomegaTestingT interface {
	Helper()
	Fatalf(format string, args ...interface{})
}

// GomegaMatcher is what every matcher implements.
type GomegaMatcher interface {
	Match(actual interface{}) (success bool, err error)
	FailureMessage(actual interface{}) (message string)
	NegatedFailureMessage(actual interface{}) (message string)
}

// Assertion is returned by Expect and Ω.
type Assertion interface {
	Should(matcher GomegaMatcher, optionalDescription ...interface{}) bool
	ShouldNot(matcher GomegaMatcher, optionalDescription ...interface{}) bool

	To(matcher GomegaMatcher, optionalDescription ...interface{}) bool
	ToNot(matcher GomegaMatcher, optionalDescription ...interface{}) bool
	NotTo(matcher GomegaMatcher, optionalDescription ...interface{}) bool

	WithOffset(offset int) Assertion

	Error() Assertion
}

// AsyncAssertion is returned by Eventually and Consistently (only part of its methods here).
type AsyncAssertion interface {
	Should(matcher GomegaMatcher, optionalDescription ...interface{}) bool
	ShouldNot(matcher GomegaMatcher, optionalDescription ...interface{}) bool

	WithOffset(offset int) AsyncAssertion
	WithTimeout(interval time.Duration) AsyncAssertion
	WithPolling(interval time.Duration) AsyncAssertion
}
