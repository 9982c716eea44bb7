// Stand-in of ginkgo v1.16.5 (the v1 DSL): containers, It and setup nodes, the suite runner
// and GinkgoT, with the library's signatures.
package ginkgo

import (
	"io"
	"time"
)

var GinkgoWriter io.Writer

// GinkgoTestingT is how RunSpecs receives *testing.T.
type GinkgoTestingT interface {
	Fail()
}

// GinkgoTInterface is what GinkgoT returns: most of *testing.T's methods.
type GinkgoTInterface interface {
	Cleanup(func())
	Setenv(key, value string)
	Error(args ...interface{})
	Errorf(format string, args ...interface{})
	Fail()
	FailNow()
	Failed() bool
	Fatal(args ...interface{})
	Fatalf(format string, args ...interface{})
	Helper()
	Log(args ...interface{})
	Logf(format string, args ...interface{})
	Name() string
	Parallel()
	Skip(args ...interface{})
	SkipNow()
	Skipf(format string, args ...interface{})
	Skipped() bool
	TempDir() string
}

// Done is the channel asynchronous nodes receive.
type Done chan<- interface{}

type GinkgoTestDescription struct {
	FullTestText   string
	ComponentTexts []string
	TestText       string

	IsMeasurement bool

	FileName   string
	LineNumber int

	Failed   bool
	Duration time.Duration
}

func GinkgoT(optionalOffset ...int) GinkgoTInterface { return nil }

func GinkgoRandomSeed() int64 { return 0 }

func GinkgoParallelNode() int { return 0 }

func GinkgoParallelProcess() int { return 0 }

func CurrentGinkgoTestDescription() GinkgoTestDescription { return GinkgoTestDescription{} }

func RunSpecs(t GinkgoTestingT, description string) bool { return true }

func Skip(message string, callerSkip ...int) {}

func Fail(message string, callerSkip ...int) {}

func GinkgoRecover() {}

func Describe(text string, body func()) bool { return true }

func FDescribe(text string, body func()) bool { return true }

func PDescribe(text string, body func()) bool { return true }

func XDescribe(text string, body func()) bool { return true }

func Context(text string, body func()) bool { return true }

func FContext(text string, body func()) bool { return true }

func PContext(text string, body func()) bool { return true }

func XContext(text string, body func()) bool { return true }

func When(text string, body func()) bool { return true }

func It(text string, body interface{}, timeout ...float64) bool { return true }

func FIt(text string, body interface{}, timeout ...float64) bool { return true }

func PIt(text string, _ ...interface{}) bool { return true }

func XIt(text string, _ ...interface{}) bool { return true }

func By(text string, callbacks ...func()) {}

func BeforeSuite(body interface{}, timeout ...float64) bool { return true }

func AfterSuite(body interface{}, timeout ...float64) bool { return true }

func SynchronizedBeforeSuite(node1Body interface{}, allNodesBody interface{}, timeout ...float64) bool {
	return true
}

func SynchronizedAfterSuite(allNodesBody interface{}, node1Body interface{}, timeout ...float64) bool {
	return true
}

func BeforeEach(body interface{}, timeout ...float64) bool { return true }

func JustBeforeEach(body interface{}, timeout ...float64) bool { return true }

func JustAfterEach(body interface{}, timeout ...float64) bool { return true }

func AfterEach(body interface{}, timeout ...float64) bool { return true }
