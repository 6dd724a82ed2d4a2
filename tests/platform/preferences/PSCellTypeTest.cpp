#include "platform/preferences/PSCellType.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using lumin::preferences::cellTypeName;
using lumin::preferences::cellTypeNamed;

// Page descriptions name a row's kind; the name and the number must lead to
// each other, and only exact names count.
TEST(PSCellTypeNames, EachNameLeadsToItsKindAndBack) {
    struct Case {
        const char* name;
        std::optional<PSCellType> type;
    };
    const Case cases[] = {
        {"PSGroupCell", PSGroupCell},
        {"PSLinkCell", PSLinkCell},
        {"PSLinkListCell", PSLinkListCell},
        {"PSListItemCell", PSListItemCell},
        {"PSTitleValueCell", PSTitleValueCell},
        {"PSSliderCell", PSSliderCell},
        {"PSSwitchCell", PSSwitchCell},
        {"PSStaticTextCell", PSStaticTextCell},
        {"PSEditTextCell", PSEditTextCell},
        {"PSSegmentCell", PSSegmentCell},
        {"PSGiantIconCell", PSGiantIconCell},
        {"PSGiantCell", PSGiantCell},
        {"PSSecureEditTextCell", PSSecureEditTextCell},
        {"PSButtonCell", PSButtonCell},
        {"PSEditTextViewCell", PSEditTextViewCell},
        {"PSDefaultCell", PSDefaultCell},
        {"psswitchcell", std::nullopt},
        {"PSSwitchCell ", std::nullopt},
        {"PSSwitch", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cellTypeNamed(c.name), c.type);
        if (c.type) {
            EXPECT_EQ(cellTypeName(*c.type), c.name);
        }
    }
    EXPECT_EQ(cellTypeName(99), "PSDefaultCell");
}

} // namespace
