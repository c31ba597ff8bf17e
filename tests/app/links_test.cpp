/*
 * Checks the window's two link labels: which caption a number from 0 to 1 picks, how the labels
 * change colour under the mouse, and what a click opens. The pure functions run from tables of
 * inputs and results. The tests of the handlers build a StartedEditor, call the mouse and click
 * functions directly, and read the outcome from the editor's links or from the addresses its host
 * recorded.
 */
#include "app/links.h"
#include "platform/settings.h"
#include "support/started_editor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GetRandomDonate, IndexRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        double r;
        int index;
    };
    // r x 16: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 15.5 -> 16.
    const Case cases[] = {
        {0.0, 0}, {0.03125, 0}, {0.0312, 0},   {0.0313, 1},  {0.09375, 2},     {0.15625, 2},
        {0.5, 8}, {0.53125, 8}, {0.96875, 16}, {0.9687, 15}, {0.99999999, 16}, {1.0, 16},
    };
    // The pairs close to a half show that rounding happens after the multiplication: 0.0312 x 16 =
    // 0.4992 gives 0, while 0.0313 x 16 = 0.5008 gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(donateIndex(c.r), c.index) << c.r;
}

TEST(GetRandomDonate, EndsAreHalfAsLikelyAsTheOthers) {
    // Over an even grid of r the ends get half the share of every other entry.
    std::vector<int> counts(17, 0);
    // There are 1000 samples to each index step, taken at midpoints so that none falls exactly on
    // a half. Index 0 gets i = 0 to 499, index 1 gets i = 500 to 1499, and index 16 is left with
    // the last 500.
    const int steps = 16 * 1000;
    for (int i = 0; i < steps; ++i)
        ++counts[static_cast<std::size_t>(donateIndex((i + 0.5) / steps))];
    EXPECT_EQ(counts[0], 500);
    EXPECT_EQ(counts[16], 500);
    for (std::size_t i = 1; i < 16; ++i)
        EXPECT_EQ(counts[i], 1000) << i;
}

TEST(GetRandomDonate, SetsCaptionAndTooltipFromTheList) {
    const auto& list = donateCaptions();
    EXPECT_STREQ(list[13], "Click this link!");
    EXPECT_STREQ(list[14], "Help! Please donate!");
    EXPECT_STREQ(list[15], "Support this software!");
    EXPECT_STREQ(list[16], "Please help support this software!");
    for (std::size_t i = 0; i < 13; ++i) {
        EXPECT_GT(std::strlen(list[i]), 10u) << i;
        // They must fit the 331-pixel label at a readable size.
        EXPECT_LE(std::strlen(list[i]), 48u) << list[i];
    }
    // 0.5 x 16 = 8, so both texts must be entry 8.
    LinkLabel label;
    GetRandomDonate(label, 0.5);
    EXPECT_EQ(label.caption, list[8]);
    EXPECT_EQ(label.toolTip, list[8]);
    // Start-up draws one from the clock.
    StartedEditor t;
    // The draw at start-up cannot be predicted, so only its presence and the match of the two
    // texts are checked.
    EXPECT_FALSE(t.e.links.Label7.caption.empty());
    EXPECT_EQ(t.e.links.Label7.caption, t.e.links.Label7.toolTip);
}

TEST(LinkLabels, RedUnderTheMouseBlueAgainOnlyOverTheBackground) {
    StartedEditor t;
    LinkLabels& l = t.e.links;
    EXPECT_EQ(l.Label7.foreColor, LinkBlue);
    EXPECT_EQ(l.Label8.foreColor, LinkBlue);
    // The low byte of a colour is red and the high one blue, the reverse of the usual RRGGBB
    // notation.
    EXPECT_EQ(LinkBlue, 0xFF0000);
    EXPECT_EQ(LinkRed, 0x0000FF);
    Label8_MouseMove(t.e.links);
    EXPECT_EQ(l.Label8.foreColor, LinkRed);
    Label7_MouseMove(t.e.links);
    EXPECT_EQ(l.Label7.foreColor, LinkRed);
    frmMain_MouseMove(t.e.links);
    EXPECT_EQ(l.Label7.foreColor, LinkBlue);
    EXPECT_EQ(l.Label8.foreColor, LinkBlue);
    EXPECT_EQ(l.Label8.caption, "online help");
}

TEST(LinkLabels, ClicksOpenTheAddressesFromTheSettingsOrTheShippedPages) {
    QTemporaryDir dir;
    UseSettingsFolder(dir.path().toStdString());
    StartedEditor t;
    Label8_Click(t.e);
    Label7_Click(t.e);
    // The settings change while the same editor is running, so the second pair of clicks passes
    // only if the address is looked up at each click and not kept from start-up.
    SaveSetting("HelpAddress", "https://example.org/pixelkiln/help");
    SaveSetting("DonateAddress", "/opt/pages/give.html");
    Label8_Click(t.e);
    Label7_Click(t.e);
    UseSettingsFolder("");
    EXPECT_EQ(t.host.openedLinks, (std::vector<std::string>{"help.html", "support.html",
                                                            "https://example.org/pixelkiln/help",
                                                            "/opt/pages/give.html"}));
}

TEST(LinkLabels, WebAddressesAreThoseWithAScheme) {
    struct Case {
        const char* address;
        bool web;
    };
    // A colon alone does not make a scheme: one letter before it is a drive, and a name that
    // starts with a digit or has a space in it is no scheme.
    const Case cases[] = {
        {"https://example.org/help", true},
        {"http://x", true},
        {"mailto:someone@example.org", true},
        {"file:///usr/share/doc/x.html", true},
        {"help.html", false},
        {"/usr/share/pixelkiln/help/help.html", false},
        {"C:\\Help\\help.html", false},
        {"c:/help.html", false},
        {"", false},
        {"1http://x", false},
        {"my page:1.html", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWebAddress(c.address), c.web) << c.address;
}

TEST(LinkLabels, ShippedPagesAreLookedUpBesideTheProgramThenWhereItIsInstalled) {
    // The second case shows that a folder ending in a slash does not get another, the third that
    // an absolute page path is the sole candidate, whatever the program's folder.
    EXPECT_EQ(helpPageCandidates("/opt/kiln/bin", "help.html"),
              (std::vector<std::string>{"/opt/kiln/bin/help/help.html",
                                        "/opt/kiln/bin/../share/pixelkiln/help/help.html"}));
    EXPECT_EQ(helpPageCandidates("/usr/bin/", "support.html"),
              (std::vector<std::string>{"/usr/bin/help/support.html",
                                        "/usr/bin/../share/pixelkiln/help/support.html"}));
    EXPECT_EQ(helpPageCandidates("/usr/bin", "/home/me/page.html"),
              (std::vector<std::string>{"/home/me/page.html"}));
}

} // namespace
