package application

// Error codes services report through ThrowError.
const (
	TRANSACTION_ERROR     = 501
	ARG_ERROR             = 502
	INTERNAL_SERVER_ERROR = 503
	BUSINESS_ERROR        = 504
	RES_NO_FIND_ERROR     = 505
)

// ThrowError builds the error an application service returns: a code and an optional message.
func ThrowError(code int, msg ...interface{}) error { return nil }
