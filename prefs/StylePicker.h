#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// What the appearance style picker decides, on plain values: the order of
// its tiles, the clock shown on the previews, and the timings and looks of a
// press.
namespace lumin::prefs {

// The tiles' order, left to right: the indexes of the options sorted by
// their "position" ascending. Options of equal position keep the order they
// were given in (the picker promises no order among them).
std::vector<std::size_t> tileOrder(std::span<const long long> positions);

// The sample time on every preview: without a day period the hour has two
// digits, as the lock screen shows it.
inline constexpr std::string_view previewTimeWithDayPeriod = "9:41";
inline constexpr std::string_view previewTime24Hour = "09:41";

// Whether a time formatted in the short style shows no day period: neither
// the AM nor the PM symbol occurs in it. An empty symbol occurs nowhere.
bool showsTimeWithoutDayPeriod(std::string_view formatted, std::string_view amSymbol,
                               std::string_view pmSymbol);

// A press: recognised after this long without movement; no movement at all
// is allowed before that.
inline constexpr double pressDuration = 0.025;
inline constexpr double pressAllowableMovement = 0;
// A pressed tile dims its preview, caption and badge.
inline constexpr double pressedAlpha = 0.5;
inline constexpr double highlightDuration = 0.15;
// The badge's checkmark fades in or out.
inline constexpr double checkmarkDuration = 0.25;

} // namespace lumin::prefs
