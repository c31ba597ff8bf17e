/*
 * Settles the scale of a run and stores the one for the next. A percentage comes from a given
 * option or from the setting's text, which parseScalePercent accepts or refuses; scaleFactorFor
 * then multiplies it with the user's own factor and writes the product as text. The menu command
 * works only on the stored percentage, never on the scale in use.
 */
#include "app/start_scale.h"

#include "app/editor.h"
#include "platform/settings.h"

#include <charconv>
#include <cmath>

namespace {

// Qt's own reading of QT_SCALE_FACTOR: a number, blanks around it allowed;
// anything else, or a value that is not above zero, leaves the scale alone.
double userFactor(const std::optional<std::string>& text) {
    if (!text)
        return 1.0;
    std::string_view t = *text;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole trimmed text must be used up, so "1.5x" counts as 1. from_chars also reads "inf"
    // and "nan", which the finite check turns away.
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(value) ||
        value <= 0)
        return 1.0;
    return value;
}

} // namespace

std::optional<int> parseScalePercent(std::string_view text) {
    if (!text.empty() && text.back() == '%')
        text.remove_suffix(1);
    // Only one "%" has been taken off, so "150%%" still ends in a sign here and fails the end
    // check below.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt; // from_chars would take a sign
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < MinScale ||
        value > MaxScale)
        return std::nullopt;
    return value;
}

int storedScalePercent() {
    return startScalePercent(std::nullopt, GetSetting(ScaleKey));
}

int startScalePercent(std::optional<int> option, const std::string& stored) {
    // The option is returned as it stands; its range is the caller's to check.
    if (option)
        return *option;
    return parseScalePercent(stored).value_or(DefaultScale);
}

std::optional<std::string> scaleFactorFor(int percent, const std::optional<std::string>& user) {
    if (percent == DefaultScale)
        return std::nullopt;
    // Six significant digits: 1.1 x 1.5 is 1.65, not 1.6500000000000001.
    const double factor = userFactor(user) * percent / 100.0;
    // Six digits with sign, point and exponent fit easily in 32 characters. to_chars writes no
    // closing null, so the string is built up to result.ptr. A user's "1.5" at 200 % gives "3".
    char text[32];
    const auto result =
        std::to_chars(std::begin(text), std::end(text), factor, std::chars_format::general, 6);
    return std::string(text, result.ptr);
}

void mnuScale_Click(Dialogs& dialogs, ScaleMenuState& state, int percent) {
    if (percent == storedScalePercent())
        return;
    SaveSetting(ScaleKey, std::to_string(percent));
    if (state.restartTold)
        return;
    state.restartTold = true;
    dialogs.message({ScaleRestartMessage, app::Title, Buttons::Ok, MessageIcon::Information});
}
