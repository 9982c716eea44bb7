// Package language exercises every construct of the Go syntax.
//
// Sections:
//   - types and generics
//   - statements
//
// Example:
//   x := language.Max(1, 2)
package language

import (
	"context"
	"fmt"
	"io"
	"sort"
	"strings"
	"sync"
)

type Number interface {
	~int | ~int64 | ~float64
}

type Pair[K comparable, V any] struct {
	Key K
	Value V
}

type List[T any] []T

type Tree[T interface{ Less(T) bool }] struct {
	left, right *Tree[T]
	value T
}

type (
	Reader interface {
		io.Reader
		Close() error
	}
	Handler func(ctx context.Context, args ...string) (int, error)
	Alias = map[string][]int
	Array [4]byte
	Chans struct {
		in <-chan int
		out chan<- string
		both chan struct{}
	}
)

func Max[T Number](a, b T) T {
	if a > b {
		return a
	}
	return b
}

func Map[T, U any](xs []T, f func(T) U) []U {
	out := make([]U, 0, len(xs))
	for _, x := range xs {
		out = append(out, f(x))
	}
	return out
}

func (l List[T]) Len() int { return len(l) }

func arithmetic(a, b, c int) int {
	x := a*b + c
	y := (a + b) * c
	z := a<<2 | b&^c
	w := -a + ^b
	v := a*b*c + a/b - c%2
	if x > y && y > z || z == w {
		return x + y*z
	}
	s := []int{1, 2, 3, 4, 5}
	t := s[1:3]
	u := s[a+1 : b-1]
	r := s[:2:4]
	_, _, _ = t, u, r
	return v
}

func statements(ctx context.Context, ch chan int, done <-chan struct{}) (result int, err error) {
	var mu sync.Mutex
	mu.Lock()
	defer mu.Unlock()

	go func() {
		ch <- 1
	}()

outer:
	for i := 0; i < 3; i++ {
		for j := range []int{1, 2} {
			if j == i {
				continue outer
			}
			if j > 5 {
				break outer
			}
		}
	}

	select {
	case v := <-ch:
		result = v
	case <-done:
		return 0, ctx.Err()
	case ch <- 2:
	default:
	}

	var x interface{} = result
	switch v := x.(type) {
	case int, int64:
		result += 1
	case string:
		fmt.Println(v)
		fallthrough
	case nil:
	default:
		goto end
	}
end:
	result++
	result--
	result += 2
	result <<= 1
	return
}

func literals() {
	points := []struct{ X, Y int }{
		{1, 2},
		{X: 3, Y: 4},
	}
	m := map[string][]int{
		"one": {1},
		"three": {1, 2, 3},
		"a-very-long-key-name": nil,
	}
	arr := [...]string{"a", "b"}
	c := 'x'
	r := `raw
string`
	f := 1.5e3
	h := 0xFF
	o := 0o17
	im := 2i
	fmt.Println(points, m, arr, c, r, f, h, o, im)
	sort.Slice(points, func(i, j int) bool {
		return points[i].X < points[j].X
	})
	s := strings.Join([]string{
		"a",
		"b",
	}, ",")
	fmt.Println(s,
		len(s),
		cap(arr[:]),
	)
	var fn func(int) (int, error)
	_ = fn
	type local struct {
		a int // a
		bb string /* bb */
		ccc float64
	}
	_ = local{}
}

/*
Block comment
	with indentation
*/
func variadic(format string, args ...interface{}) string {
	return fmt.Sprintf(format, args...)
}
