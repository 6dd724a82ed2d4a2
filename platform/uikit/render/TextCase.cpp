#include "platform/uikit/render/TextCase.h"

#include <glib.h>
#include <memory>

namespace lumin::uikit {

std::string upperCased(std::string_view text) {
    // Glib maps whole strings, where one letter may become two.
    const std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), &g_free);
    const std::unique_ptr<gchar, decltype(&g_free)> upper(g_utf8_strup(valid.get(), -1), &g_free);
    return upper ? std::string(upper.get()) : std::string();
}

} // namespace lumin::uikit
