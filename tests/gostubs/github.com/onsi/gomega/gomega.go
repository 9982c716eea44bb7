// Stand-in of gomega v1.27.10: registration, Expect/Ω and the common matchers, with the
// library's signatures.
package gomega

import "github.com/onsi/gomega/types"

const GOMEGA_VERSION = "1.27.10"

type Assertion = types.Assertion

type GomegaAssertion = types.Assertion

type AsyncAssertion = types.AsyncAssertion

type GomegaAsyncAssertion = types.AsyncAssertion

type OmegaMatcher = types.GomegaMatcher

func RegisterFailHandler(fail types.GomegaFailHandler) {}

func RegisterTestingT(t types.GomegaTestingT) {}

func Ω(actual interface{}, extra ...interface{}) Assertion { return nil }

func Expect(actual interface{}, extra ...interface{}) Assertion { return nil }

func ExpectWithOffset(offset int, actual interface{}, extra ...interface{}) Assertion {
	return nil
}

func Eventually(actual interface{}, intervals ...interface{}) AsyncAssertion { return nil }

func Consistently(actual interface{}, intervals ...interface{}) AsyncAssertion { return nil }
