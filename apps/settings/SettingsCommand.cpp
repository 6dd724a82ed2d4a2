/*
 * Registers the `settings` subcommand's options on a CLI11 command and binds each one to a field
 * of the caller's SettingsOptions. The locale and the style words are checked while parsing, and
 * the style word is also rewritten. Once parsing succeeds, the command's callback passes the
 * filled options to `run` and stores its exit status in `exitCode`.
 */
#include "apps/settings/SettingsCommand.h"

#include "apps/common/CommandLine.h"
#include "apps/common/DefaultDeviceRoot.h"

#include <utility>

namespace lumin::apps {
namespace {

// A locale names a folder (NAME.lproj) in the bundle: no separators, no
// dots, nothing a path could be made of.
std::string checkLocale(const std::string& identifier) {
    if (identifier.empty()) {
        return "a locale identifier cannot be empty (en, en_GB, zh-Hans)";
    }
    // Every character must pass: "en_GB" and "zh-Hans" do, while "../x" is refused at its first
    // '.'.
    for (const char c : identifier) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!allowed) {
            return identifier +
                   ": a locale identifier holds letters, digits, _ and - only (en, en_GB, "
                   "zh-Hans)";
        }
    }
    return "";
}

// The style's word as the number the option holds; the numbers themselves
// are not words a person gives.
std::string styleNumber(std::string& word) {
    // As a CLI11 transform, an empty answer means the word is accepted, and the option then
    // converts the rewritten word. "dark" becomes the decimal of UIUserInterfaceStyleDark, which
    // CLI11 reads into the enum field.
    if (word == "light" || word == "dark") {
        word =
            std::to_string(word == "light" ? UIUserInterfaceStyleLight : UIUserInterfaceStyleDark);
        return "";
    }
    return word + ": the style is light or dark";
}

} // namespace

void configureSettingsCommand(CLI::App& command, SettingsOptions& options, int& exitCode,
                              SettingsRun run) {
    // Set before the option is added, so the default device root stays in place when --device-root
    // is not given.
    options.deviceRoot = defaultDeviceRoot();
    command.add_option("--device-root", options.deviceRoot, deviceRootHelp);
    command
        .add_option("--open", options.open,
                    "Open the page of the Settings row with this label (Lumin's when not given)")
        ->type_name("LABEL");
    command
        .add_option("--style", options.style,
                    "The display's interface style, light (the default) or dark")
        ->transform(CLI::Validator(styleNumber, ""))
        ->type_name("light|dark");
    command
        .add_option("--locale", options.locale,
                    "Show the page in this language (a locale identifier: en, en_GB, zh-Hans)")
        ->check(CLI::Validator(checkLocale, "ID"));
    command
        .add_option("--render", options.render,
                    "Draw the page into this PNG file: the phone's width and scale")
        ->check(pictureFileValidator());
    command.add_option("--report", options.report,
                       "Write the page's rows, values and tints as JSON to this file (- for "
                       "standard output)");
    // Plain flags: naming them sets the field to true, and leaving them out keeps false.
    command.add_flag("--live", options.live,
                     "Keep running: take commands on standard input, each complete before the next "
                     "(switch ROW on|off, slide ROW VALUE, tap ROW, press ROW INDEX, touch "
                     "down|move|up|cancel X Y, style light|dark, back, reload, render, report, "
                     "quit), and rewrite the outputs after changes");
    command.add_flag("--real-time", options.realTime,
                     "Run the main loop's clock in real time, so that a finger held between touch "
                     "down and touch up is held that long (as a mouse button is)");
    // The lambda keeps references to `options` and `exitCode`, so both must outlive parsing. `run`
    // is moved in, so the argument is left moved-from.
    command.callback([&options, &exitCode, run = std::move(run)] { exitCode = run(options); });
}

} // namespace lumin::apps
