// A settings pane's executable in miniature: one class, registered when the
// library loads. Built twice under two names (LUMIN_PROBE_TYPE, the C++ type,
// and LUMIN_PROBE_NAME, the runtime class), since libraries loaded with their
// symbols global must not share C++ names.
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

class LUMIN_PROBE_TYPE : public NSObject {
    LUMIN_OBJECT(LUMIN_PROBE_TYPE, NSObject)
private:
    const char* probeNameImpl() const { return LUMIN_PROBE_NAME; }

public:
    // Its messages and named fields.
    using ProbeName = objc::Message<"probeName", &LUMIN_PROBE_TYPE::probeNameImpl>;
};

LUMIN_IMPLEMENT_CLASS_NAMED(LUMIN_PROBE_TYPE, LUMIN_PROBE_NAME, ProbeName)
