#pragma once

#include "platform/objc/NSObject.h"

class NSString;

// The class of that name, or none when no class of that name is loaded (a
// tweak finds SpringBoard's classes so, and answers none outside SpringBoard).
Class NSClassFromString(Borrowed<NSString> name);
