/*
 * Turns a loaded theme source and the facts of one run into the plain text shown to the user. The
 * text is built top to bottom in one string: the file behind each role, the sizes, the names
 * borrowed from other roles or left to the inherited theme, then notes and the Windows scheme.
 * Nothing is read from disk here, and sections with nothing to say are mostly left out whole. File
 * and folder names pass through the fileio helpers before they join the text, while notes are
 * added as they come.
 */
#include "theme/theme_report.h"

#include "codec/scale/set_sizes.h"
#include "files/shown_name.h"
#include "theme/xcursor_theme.h"

#include <map>

namespace {

// Text already at or over the width comes back whole, so a long role name pushes its row to the
// right and is never cut.
std::string padded(std::string s, std::size_t width) {
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

std::string sizesText(const std::vector<int>& sizes) {
    std::string out;
    for (const int n : sizes)
        out += (out.empty() ? "" : " ") + std::to_string(n);
    return out;
}

std::string cursorText(const RoleCursor& c) {
    std::string out = fileio::shownName(c.file);
    // Frames and steps differ when a sequence repeats frames: two frames played as 0, 1, 0, 1 read
    // as "2 frames in 4 steps".
    if (c.animated())
        out += ", " + std::to_string(c.frames.size()) + " frames in " +
               std::to_string(c.sequence.size()) + " steps";
    return out + ", hot spot from " + c.hotSpotFrom;
}

// The sizes a role draws from its file's own images, for the sizes line.
std::vector<int> ownSizesUsed(const RoleCursor& c, const std::vector<int>& sizes) {
    // Only the first frame is looked at, so the cursor must have at least one. The result follows
    // the order of `sizes`.
    std::vector<int> out;
    for (const int n : sizes)
        for (const SizedImage& image : c.frames.front().ownSizes)
            if (image.picture.side() == n)
                out.push_back(n);
    return out;
}

// Words after `lead`, broken into lines of at most 79 characters, the lines
// after the first indented by four blanks.
std::string wrapped(const std::string& lead, const std::vector<std::string>& words) {
    std::string out = lead;
    std::size_t column = lead.size();
    for (const std::string& w : words) {
        // The 1 is the blank before the word: at column 70 a word of 8 ends at 79 and stays, one
        // of 9 breaks. A fresh line starts at column 3, so the second test keeps a word too long
        // for any line from causing a second break.
        if (column + 1 + w.size() > 79 && column > 4) {
            out += "\n   ";
            column = 3;
        }
        out += " " + w;
        column += 1 + w.size();
    }
    return out + "\n";
}

} // namespace

std::string themeReport(const ThemeSource& source, const ReportFacts& facts) {
    std::string out =
        "Theme " + fileio::shownPath(facts.themeFolder) + " from " +
        fileio::shownPath(facts.sourceFolder) + ", roles by " +
        (source.inf.empty() ? std::string("file names") : fileio::shownPath(source.inf)) + ":\n";
    for (Role role : allRoles()) {
        const std::optional<RoleCursor>& c = source.roles[static_cast<std::size_t>(role)];
        out += "  " + padded(std::string(roleInfo(role).windowsName), 12) +
               (c ? cursorText(*c) + " -> cursors/" + std::string(roleInfo(role).fileName)
                  : std::string("(none)")) +
               "\n";
    }

    // The order of the requested sizes is kept within each list.
    std::vector<int> exact, notExact;
    for (const int n : facts.sizes)
        (exactSetSize(n) ? exact : notExact).push_back(n);
    out += "Sizes:\n";
    if (!exact.empty())
        out += "  exact: " + sizesText(exact) + "\n";
    if (!notExact.empty())
        out += "  not exact (lines kept): " + sizesText(notExact) + "\n";
    for (Role role : allRoles()) {
        const std::optional<RoleCursor>& c = source.roles[static_cast<std::size_t>(role)];
        if (!c)
            continue;
        const std::vector<int> own = ownSizesUsed(*c, facts.sizes);
        if (!own.empty())
            out += "  " + std::string(roleInfo(role).windowsName) + ": " + sizesText(own) +
                   " from " + fileio::shownName(c->file) + "'s own images\n";
    }

    const NamePlan plan = planNames(source.present());
    // The map groups the names under the role that draws them, so each such role gets one wrapped
    // paragraph.
    std::map<Role, std::vector<std::string>> standIns;
    for (const ResolvedName& n : plan.resolved)
        if (n.standIn)
            standIns[n.role].emplace_back(n.name);
    if (!standIns.empty()) {
        out += "Names drawn by another role:\n";
        for (const auto& [role, names] : standIns)
            out += wrapped("  " + std::string(roleInfo(role).windowsName) + " draws", names);
    }
    if (!plan.unresolved.empty())
        out += wrapped("Left to " + fileio::shownName(facts.inherits) + ":",
                       std::vector<std::string>(plan.unresolved.begin(), plan.unresolved.end()));
    for (const std::string& note : source.notes)
        out += "Note: " + note + "\n";
    if (!facts.windowsFolder.empty())
        out += "Windows scheme " + fileio::shownPath(facts.windowsFolder) + " (sizes " +
               sizesText(facts.windowsSizes) + "): right-click install.inf and choose Install\n";
    return out;
}
