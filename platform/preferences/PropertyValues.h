#pragma once

#include "platform/objc/NSObject.h"

#include <optional>

// Values of a page description or a settings file as the rows use them.
// A page description in OpenStep text holds only strings, so "1", "YES" and
// "0.5" count as the booleans and numbers they spell.
namespace lumin::preferences {

std::optional<bool> boolFrom(const NSObject* value);
std::optional<double> numberFrom(const NSObject* value);

} // namespace lumin::preferences
