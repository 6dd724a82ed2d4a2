#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

// What Lumin's support page opens, on plain values.
namespace lumin::prefs {

inline constexpr std::string_view supportPageName = "Support";

// The developer's profile opens in the first of these clients that is
// installed (asked by opening its probe address), else on the web.
struct SocialClient {
    std::string_view probe;
    std::string_view profilePrefix;
};
inline constexpr std::array<SocialClient, 4> socialClients{{
    {"tweetbot:", "tweetbot:///user_profile/"},
    {"twitterrific:", "twitterrific:///profile?screen_name="},
    {"tweetings:", "tweetings:///user?screen_name="},
    {"twitter:", "twitter://user?screen_name="},
}};
inline constexpr std::string_view webProfilePrefix = "https://mobile.twitter.com/";
inline constexpr std::string_view screenName = "norvale_dev";

inline constexpr std::string_view donationAddress = "https://www.paypal.me/norvaledev";
inline constexpr std::string_view emailAddress = "mailto:lumin@norvale.dev?subject=Lumin";

// The profile address: the clients are asked in order, each at most once,
// and asking stops at the first that can open its probe.
std::string profileAddress(const std::function<bool(std::string_view probe)>& canOpen);

} // namespace lumin::prefs
