#pragma once

#include <cstddef>
#include <cstdint>

// Every bound this system puts on what its input may make it do, with the
// reason for each. Files, scenes and commands come from anyone, so each bound
// keeps a hostile or careless input from costing more memory or time than the
// largest real one needs; input beyond a bound is refused with a message that
// names it, never truncated silently.
namespace lumin::limits {

// ---- files read whole ----------------------------------------------------------

// A settings file or page description: real ones are a few kilobytes.
// libplist's parse costs many times its input, so the input is kept small.
inline constexpr std::size_t propertyListBytes = std::size_t{1} << 20;

// Arrays and dictionaries nested in a property list. libplist parses, frees
// and writes by recursion, one stack frame per level; real lists nest 3 deep.
inline constexpr std::size_t propertyListNesting = 512;

// Keys in one property-list dictionary. libplist's key hash is trivial to
// collide, so n keys may cost n²/2 comparisons; real ones hold about ten.
inline constexpr std::size_t propertyListDictionaryKeys = 1024;

// An image file (icon, artwork, a file given to `lumin colour`): far above any
// real artwork, and it is read into memory before decoding.
inline constexpr std::size_t imageFileBytes = std::size_t{256} << 20;

// Any other file read whole through NSData: the same bound as images, the
// largest thing such a file holds.
inline constexpr std::size_t dataFileBytes = imageFileBytes;

// A scene for the stand-in: real scenes are a few kilobytes of JSON, and
// parsing builds a tree several times the text's size.
inline constexpr std::size_t sceneFileBytes = std::size_t{16} << 20;

// ---- images -------------------------------------------------------------------

// Pixels an image may claim in its header (checked before any pixel memory is
// allocated): 64 megapixels, four times the largest artwork a phone shows.
inline constexpr std::uint64_t imagePixels = std::uint64_t{64} << 20;

// Bytes libpng may allocate for one chunk (and for a compressed chunk's
// unpacked text or profile). A chunk header can claim 2 GiB in a 51-byte
// file; the chunks we read (colour profile, palette, transparency) are
// kilobytes. Ancillary chunks we never use are skipped unread.
inline constexpr std::size_t pngChunkBytes = std::size_t{8} << 20;

// ---- drawing ------------------------------------------------------------------

// The widest or tallest picture drawn, in pixels: cairo's own limit.
inline constexpr int renderSide = 32767;

// Characters of one label that are laid out and drawn. Pango's layout costs
// about a hundred bytes a character; a notification shows a few lines, so a
// longer text is cut here (the label keeps its whole text).
inline constexpr std::size_t labelLayoutCharacters = 16 * 1024;

// ---- commands -----------------------------------------------------------------

// One line of the live mode's commands: a command is a few words and paths,
// and a line is held whole until its end arrives. A longer line is skipped,
// named by its number.
inline constexpr std::size_t commandLineBytes = std::size_t{1} << 20;

} // namespace lumin::limits
