#include "prefs/SupportPage.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace lumin::prefs;

TEST(SupportPage, TheProfileOpensInTheFirstInstalledClientAskingEachAtMostOnce) {
    struct Case {
        std::set<std::string> installed;
        std::string address;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {{"tweetbot:", "twitter:"}, "tweetbot:///user_profile/norvale_dev", {"tweetbot:"}},
        {{"twitter:"},
         "twitter://user?screen_name=norvale_dev",
         {"tweetbot:", "twitterrific:", "tweetings:", "twitter:"}},
        {{"tweetings:", "twitterrific:"},
         "twitterrific:///profile?screen_name=norvale_dev",
         {"tweetbot:", "twitterrific:"}},
        {{},
         "https://mobile.twitter.com/norvale_dev",
         {"tweetbot:", "twitterrific:", "tweetings:", "twitter:"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        const std::string address = profileAddress([&](std::string_view probe) {
            asked.emplace_back(probe);
            return c.installed.contains(std::string(probe));
        });
        EXPECT_EQ(address, c.address);
        EXPECT_EQ(asked, c.asked);
    }
}

} // namespace
