package    badlayout
import ("strings"
"fmt"
"bytes")
type   Config struct{
Name string`json:"name"`
Port   int      `json:"port"`   // port number
Verbose bool
}
func   Run(c   *Config)error{
var b bytes.Buffer
if c==nil{return fmt.Errorf( "nil config" )}
for i:=0;i<c.Port;i++{
b.WriteString(strings.Repeat("x",i))
}
x:=[]int{1,2,
3}
y:=map[string]int{"a":1,"bb":2}
_,_=x,y
switch c.Name{
case "a","b":fmt.Println( "ab" )
default:
}
return    nil
}
func(c Config)String()string{return c.Name}
