/*
 * Fills and colours the two link labels and finds the addresses they open. GetRandomDonate draws a
 * number, donateIndex turns it into a caption index, and the mouse handlers only switch colours. A
 * click reads its address from the settings, falling back to a page name, and hands it to the
 * Host. The last two functions tell a web address from a page name and list the paths where such a
 * page may lie.
 */
#include "app/links.h"

#include "app/editor.h"
#include "image/view_geometry.h"
#include "platform/settings.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <random>

const std::array<const char*, 17>& donateCaptions() {
    // A static array, so the returned reference stays valid after the call. Its length also sets
    // the highest index in donateIndex.
    static const std::array<const char*, 17> captions = {
        "Pixelkiln: icons and cursors, pixel by pixel.",
        "Press B for the pencil and E for the eraser.",
        "Press G to fill an area with one click.",
        "Undo as far back as you like with Ctrl+Z.",
        "Turn and flip your icon from the Rotate menu.",
        "Try your image as a mouse pointer!",
        "Save as 24-bit, 256, 16 or 2-colour icons.",
        "Save cursors (.cur) as well as icons.",
        "Convert pictures to icons with kilnconv.",
        "Right-click the palette for a second colour.",
        "Paste a picture and drag it into place.",
        "Press F1 for help on every tool and key.",
        "Make .ico and .cur files open in Pixelkiln.",
        "Click this link!",
        "Help! Please donate!",
        "Support this software!",
        "Please help support this software!",
    };
    return captions;
}

int donateIndex(double r) {
    const int highest = static_cast<int>(donateCaptions().size()) - 1;
    // With 17 captions highest is 16: r = 0.5 gives 8, r = 0.03125 gives 0.5 and rounds to 0, and
    // r = 0.09375 gives 1.5 and rounds to 2. The clamp keeps an r outside the range from indexing
    // past the array.
    return std::clamp(view::roundHalfEven(r * highest), 0, highest);
}

void GetRandomDonate(LinkLabel& label, double r) {
    const char* caption = donateCaptions()[static_cast<std::size_t>(donateIndex(r))];
    label.caption = caption;
    label.toolTip = caption;
}

void GetRandomDonate(LinkLabel& label) {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    // generate_canonical may round up to 1.0; the index is clamped anyway.
    GetRandomDonate(label, std::uniform_real_distribution<double>(0.0, 1.0)(generator));
}

std::string HelpAddress() {
    const std::string a = GetSetting(HelpAddressKey);
    return a.empty() ? DefaultHelpPage : a;
}

std::string DonateAddress() {
    // An empty setting counts as unset, so the result is never empty.
    const std::string a = GetSetting(DonateAddressKey);
    return a.empty() ? DefaultDonatePage : a;
}

void Label7_Click(Editor& e) {
    e.host.openWebLink(DonateAddress());
}

void Label8_Click(Editor& e) {
    e.host.openWebLink(HelpAddress());
}

void Label7_MouseMove(LinkLabels& links) {
    links.Label7.foreColor = LinkRed;
}

void Label8_MouseMove(LinkLabels& links) {
    links.Label8.foreColor = LinkRed;
}

void frmMain_MouseMove(LinkLabels& links) {
    links.Label7.foreColor = LinkBlue;
    links.Label8.foreColor = LinkBlue;
}

bool isWebAddress(const std::string& address) {
    // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"; one letter
    // before the colon is a drive.
    const std::size_t colon = address.find(':');
    // "C:\a.ico" has its colon at 1 and is refused; "file:" has it at 4 and goes on. Past this
    // test the address has at least three characters, so address[0] exists.
    if (colon == std::string::npos || colon < 2)
        return false;
    if (!std::isalpha(static_cast<unsigned char>(address[0])))
        return false;
    // Stops before the colon, so what follows the scheme is not examined. "help/a:b" fails at its
    // slash.
    return std::all_of(
        address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
}

std::vector<std::string> helpPageCandidates(const std::string& programDir,
                                            const std::string& page) {
    if (!page.empty() && page.front() == '/')
        return {page};
    std::string dir = programDir;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    // For "/opt/k" and "help.html" these are "/opt/k/help/help.html" and
    // "/opt/k/../share/pixelkiln/help/help.html". An empty programDir gets no slash, which would
    // make the paths start at the root; they stay relative to the current folder.
    return {dir + "help/" + page, dir + "../share/pixelkiln/help/" + page};
}
