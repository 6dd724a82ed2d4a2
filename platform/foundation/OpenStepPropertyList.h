#pragma once

#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/PropertyListValue.h"
#include "platform/foundation/Result.h"

#include <string_view>

// The old NeXT text form of property lists ("OpenStep" or "old-style"), in
// which many Settings page descriptions and filter files are still written and
// which libplist 2.2 cannot read:
//
//   dictionary   { key = value; key = value; }   every entry ends in ';'
//   array        ( value, value, )               a last ',' is allowed
//   string       "quoted" or 'quoted', or unquoted of A-Z a-z 0-9 _ $ + / : . -
//   data         <0fbd 7a>                       hex digits, blanks anywhere
//   comments     // to the end of the line, and /* ... */, between tokens
//
// The form has no numbers, booleans or dates: every scalar is a string (or
// data), and it is for the reader of a value to take "1" or "YES" as it means.
// Quoted strings take the escapes \n \t \r \a \b \f \v \" \' \\, \UXXXX (or
// \uXXXX; 4 hex digits, a UTF-16 unit, surrogate pairs joined) and \ooo (up to
// 3 octal digits, at most \177: higher ones name NeXTSTEP-encoded characters,
// which are not read); any other escape is refused, and so is text that is not
// UTF-8. Keys are strings. A key given twice keeps its last value, as Apple's
// reader has it.
//
// An entry's ';' is required also before the '}', as Apple's reader requires
// it: a list read here then reads on the device too. A whole text of entries
// without the braces (the form of .strings files) is a dictionary. A UTF-8
// byte order mark may lead; anything but blanks and comments after the root
// value is refused.
namespace lumin::plist {

// Reads an OpenStep property list. Refuses (ErrorKind::Invalid) what is not
// one, with a message that starts "line L, column C: " and says what was
// expected there; and text over limits.maxBytes (TooLarge), nesting deeper
// than limits.maxDepth, a dictionary of more than limits.maxDictionaryKeys keys
// (each key written counts) and values that would weigh over
// Limits::unfoldingFactor x limits.maxBytes (see Limits). Reads with an
// explicit stack, so nesting costs no call depth.
Result<Value> parseOpenStep(std::string_view text, const Limits& limits = {});

} // namespace lumin::plist
