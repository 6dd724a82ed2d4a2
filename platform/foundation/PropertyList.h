#pragma once

#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/PropertyListValue.h"
#include "platform/foundation/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

// Reading and writing property lists: XML, binary and OpenStep (the old NeXT
// text form, see OpenStepPropertyList.h) read, XML written. Input is
// untrusted; see Limits for what is refused and why.
namespace lumin::plist {

// Parses an XML, a binary or an OpenStep property list, told apart by their
// first bytes: "bplist" starts a binary one; '<' after any byte order mark and
// blanks an XML one, unless what follows is OpenStep data (hex digits and
// blanks up to a '>'); anything else is read as OpenStep. Errors say what is
// wrong but not where the bytes came from.
Result<Value> parse(std::string_view bytes, const Limits& limits = {});

// Reads and parses the file at `path`, which it never changes. A missing file
// is ErrorKind::FileMissing; one that cannot be opened or read (a folder, a
// device, no permission) FileUnreadable; one over limits.maxBytes TooLarge,
// not read at all; bad contents Invalid. Every message starts with the path.
Result<Value> readFile(const std::filesystem::path& path, const Limits& limits = {});

// readFile for a list whose root must be a dictionary (settings, page
// descriptions); another root is ErrorKind::WrongRootType.
Result<Dictionary> readDictionaryFile(const std::filesystem::path& path, const Limits& limits = {});

// The XML text of `value`. Refuses (Invalid) what could not be read back the
// same (see nodeFromValue in PropertyListNode.h) and text over limits.maxBytes
// (TooLarge).
Result<std::string> toXml(const Value& value, const Limits& limits = {});

// Writes `value` as XML to `path`, atomically: into a new temporary file in the
// same folder, flushed to disk, then renamed over `path`. On any failure the
// old file is as it was and the temporary file is gone. Creates no folders: a
// missing folder is ErrorKind::FileMissing; a value that cannot be written is
// Invalid or TooLarge, as for toXml; any other failure WriteFailed. Messages
// start "cannot write <path>: ". The file keeps the permissions of the one it
// replaces; a new one gets 0666 less the umask.
Result<void> writeFileAtomically(const std::filesystem::path& path, const Value& value,
                                 const Limits& limits = {});

} // namespace lumin::plist
