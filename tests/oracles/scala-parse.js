// Parses each Scala file named on the command line with the Scala 2.13 parser of scalameta and
// prints "FILE:LINE:COLUMN: MESSAGE" for every file that does not parse; exits 1 if any failed.
// Run with NODE_PATH pointing at the node_modules folder the oracles are installed in.
'use strict';
const fs = require('fs');
const { parseSource } = require('scalameta-parsers');

let failed = 0;
for (const file of process.argv.slice(2)) {
  const result = parseSource(fs.readFileSync(file, 'utf8'));
  if (result.error) {
    failed++;
    console.log(`${file}:${result.lineNumber + 1}:${result.columnNumber + 1}: ${result.error}`);
  }
}
process.exit(failed ? 1 : 0);
