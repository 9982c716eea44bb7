#pragma once
// Scala words made from description names, and description text inside Scala string literals.
// Every name a Scala generator writes passes through here: written as it is when Scala reads it
// as a plain identifier, in backticks when it is not one but Scala can still read it that way,
// refused (Error naming it) when neither works.
#include <set>
#include <string>

namespace vantor::codegen::scala {

// Whether `name` is a plain Scala identifier: an ASCII letter or "_", then ASCII letters, digits
// and "_", not ending in "_" (Scala would read "name_:" as one operator name), and not a reserved
// word.
bool IsPlainIdentifier(const std::string& name);

// Whether `name` can stand in backticks: not empty, printable, without a backtick.
bool IsQuotable(const std::string& name);

// `name` where it stands alone as a term or type: unchanged when plain, in backticks otherwise.
// Names are checked before rendering; an unquotable name here is a Fault.
std::string Ident(const std::string& name);

// Throws Error naming `what` unless IsQuotable(name).
void RequireQuotable(const std::string& what, const std::string& name);

// A name the generated code joins with other words ("userId", "UserEntityBehavior",
// "HadCreateUser"): an ASCII letter, then ASCII letters, digits and "_". Returns `name`; throws
// Error naming `what` otherwise.
const std::string& RequireWord(const std::string& what, const std::string& name);

// A segment of a package name: a plain identifier. Returns `segment`; throws Error naming `what`.
const std::string& RequirePackageSegment(const std::string& what, const std::string& segment);

// `text` as the inside of a Scala string literal ("..."): backslashes, quotes and control
// characters escaped. Meant for plain literals only: description text never goes into an
// interpolated one (s"..."), whose escapes Scala versions read differently.
std::string StringContent(const std::string& text);

// Scala 2.13's reserved words.
const std::set<std::string>& ReservedWords();

}  // namespace vantor::codegen::scala
