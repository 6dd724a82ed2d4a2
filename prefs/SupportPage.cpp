/*
 * Probes the listed clients in order and falls back to the web prefix; both paths append the same
 * screen name.
 */
#include "prefs/SupportPage.h"

namespace lumin::prefs {

std::string profileAddress(const std::function<bool(std::string_view probe)>& canOpen) {
    for (const SocialClient& client : socialClients) {
        if (canOpen(client.probe)) {
            return std::string(client.profilePrefix) + std::string(screenName);
        }
    }
    return std::string(webProfilePrefix) + std::string(screenName);
}

} // namespace lumin::prefs
