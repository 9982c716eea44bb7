package gomega

import "github.com/onsi/gomega/types"

func Equal(expected interface{}) types.GomegaMatcher { return nil }

func BeEquivalentTo(expected interface{}) types.GomegaMatcher { return nil }

func BeIdenticalTo(expected interface{}) types.GomegaMatcher { return nil }

func BeNil() types.GomegaMatcher { return nil }

func BeTrue() types.GomegaMatcher { return nil }

func BeFalse() types.GomegaMatcher { return nil }

func HaveOccurred() types.GomegaMatcher { return nil }

func Succeed() types.GomegaMatcher { return nil }

func BeZero() types.GomegaMatcher { return nil }

func BeEmpty() types.GomegaMatcher { return nil }

func HaveLen(count int) types.GomegaMatcher { return nil }

func ContainSubstring(substr string, args ...interface{}) types.GomegaMatcher { return nil }

func HavePrefix(prefix string, args ...interface{}) types.GomegaMatcher { return nil }

func HaveSuffix(suffix string, args ...interface{}) types.GomegaMatcher { return nil }

func HaveKey(key interface{}) types.GomegaMatcher { return nil }

func HaveKeyWithValue(key interface{}, value interface{}) types.GomegaMatcher { return nil }

func ConsistOf(elements ...interface{}) types.GomegaMatcher { return nil }

func BeNumerically(comparator string, compareTo ...interface{}) types.GomegaMatcher {
	return nil
}

func Not(matcher types.GomegaMatcher) types.GomegaMatcher { return nil }
