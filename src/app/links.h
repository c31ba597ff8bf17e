// The two link labels: Label8 "online help" and Label7, whose caption and
// tooltip are drawn at random at every start. A click opens the label's
// address; the text turns red under the mouse and blue again only when the
// mouse moves over the window's background.
//
// The addresses are the settings "HelpAddress" and "DonateAddress". When they
// are not set, they name pages that ship with the program, shown in its own
// help window; an address with a scheme (https:, mailto:, file: ...) opens in
// the system's browser.
#pragma once

#include "surface/colour.h"

#include <array>
#include <string>
#include <vector>

struct Editor;

constexpr Colour LinkBlue = 0xFF0000; // at rest
constexpr Colour LinkRed = 0x0000FF;  // under the mouse

struct LinkLabel {
    std::string caption;
    std::string toolTip;
    Colour foreColor = LinkBlue;
};

struct LinkLabels {
    LinkLabel Label7;
    LinkLabel Label8{"online help", "", LinkBlue};
};

// The 17 captions of Label7: 0 to 12 about the program itself, then "Click
// this link!", "Help! Please donate!", "Support this software!" and "Please
// help support this software!".
const std::array<const char*, 17>& donateCaptions();
// The caption index for r in [0, 1): r x 16 rounded to the nearest integer,
// halves to the even neighbour, so 0 and 16 come up half as often as the rest.
int donateIndex(double r);
// Sets the label's caption and tooltip to the caption at donateIndex(r).
void GetRandomDonate(LinkLabel& label, double r);
// ... with r drawn from a generator seeded from the clock.
void GetRandomDonate(LinkLabel& label);

void Label7_Click(Editor& e);
void Label8_Click(Editor& e);
void Label7_MouseMove(LinkLabels& links);
void Label8_MouseMove(LinkLabels& links);
// The mouse over the window's background (not over a control).
void frmMain_MouseMove(LinkLabels& links);

// The settings and the pages they name when they are empty.
constexpr const char* HelpAddressKey = "HelpAddress";
constexpr const char* DonateAddressKey = "DonateAddress";
constexpr const char* DefaultHelpPage = "help.html";
constexpr const char* DefaultDonatePage = "support.html";
std::string HelpAddress();
std::string DonateAddress();

// True for an address the system's browser opens: one that starts with a
// URL scheme ("https:", "mailto:", "file:" ...). A Windows drive letter
// ("C:\...") is not a scheme.
bool isWebAddress(const std::string& address);

// Where a page that ships with the program may be, in the order to try: an
// absolute path as it is; otherwise a name looked up in "help" beside the
// program, then in the installed "share/pixelkiln/help" beside the program's
// folder. The window falls back to the copy compiled into the program.
std::vector<std::string> helpPageCandidates(const std::string& programDir, const std::string& page);
