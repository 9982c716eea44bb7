package context

type Context struct{}
