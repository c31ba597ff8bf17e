/*
 * Builds an X cursor theme in memory: an index file, one cursor file for each role present, and
 * symbolic links for the other names programs may ask for. xcursorTheme draws the cursor files
 * from roleImages and the links from planNames. checkImageBounds counts the same images without
 * making them; xcursorTheme does not call it, so a caller that wants the error has to ask first.
 */
#include "theme/xcursor_theme.h"

#include "codec/icon/animated_cursor.h"
#include "codec/xcursor/animated_xcursor.h"
#include "codec/xcursor/xcursor_writer.h"

NamePlan planNames(const std::array<bool, RoleCount>& present) {
    NamePlan plan;
    for (const CursorName& n : cursorNames()) {
        if (const std::optional<Role> r = resolveName(n, present))
            plan.resolved.push_back({n.name, *r, n.own != r});
        else
            plan.unresolved.push_back(n.name);
    }
    return plan;
}

std::vector<XCursorImage> roleImages(const RoleCursor& cursor, const std::vector<int>& sizes) {
    std::vector<XCursorImage> images;
    for (const int size : sizes) {
        // A still cursor gives one image a size, with a delay of 0.
        if (!cursor.animated()) {
            bool own = false;
            SizedImage image = frameAt(cursor.frames.front(), size, own);
            images.push_back({size, std::move(image.picture), image.hotSpot, 0});
            continue;
        }
        // Walks the steps, not the frames, so a frame shown twice is written twice: the sequence
        // 0, 1, 0 at two sizes gives six images, three of the first size and then three of the
        // second. The jiffies must be as many as the steps, while a frame number out of range
        // makes at() throw.
        for (std::size_t s = 0; s < cursor.sequence.size(); ++s) {
            bool own = false;
            SizedImage image = frameAt(cursor.frames.at(cursor.sequence[s]), size, own);
            images.push_back({size, std::move(image.picture), image.hotSpot,
                              jiffiesToMilliseconds(cursor.jiffies[s])});
        }
    }
    return images;
}

std::optional<KilnError> checkImageBounds(const ThemeSource& source,
                                          const std::vector<int>& sizes) {
    std::int64_t area = 0;
    // Widened to 64 bits before multiplying. Sizes 32 and 48 give 1024 + 2304 = 3328 pixels a
    // step, so ten steps count as 20 images and 33280 pixels.
    for (const int n : sizes)
        area += std::int64_t{n} * n;
    for (const std::optional<RoleCursor>& cursor : source.roles) {
        if (!cursor)
            continue;
        // The limits hold for each role's file by itself, and the first role over them is the one
        // reported.
        const std::size_t steps = cursor->animated() ? cursor->sequence.size() : 1;
        if (steps * sizes.size() > MaxXCursorImages ||
            static_cast<std::int64_t>(steps) * area > MaxAnimatedXCursorPixels)
            return invalidPicture(cursor->file, std::to_string(steps) + " steps at " +
                                                    std::to_string(sizes.size()) +
                                                    " sizes are more than an X cursor file holds");
    }
    return std::nullopt;
}

ThemeTree xcursorTheme(const ThemeSource& source, const std::string& name,
                       const std::vector<int>& sizes, const std::string& inherits) {
    ThemeTree tree;
    tree.folders = {"cursors"};
    tree.markerFile = "index.theme";
    tree.markerLine = XThemeMarker;
    // Name and inherits are written as they are, one key a line, so neither may hold a line break.
    tree.files.push_back({"index.theme", textBytes("[Icon Theme]\n"
                                                   "Name=" +
                                                   name +
                                                   "\n"
                                                   "Comment=" +
                                                   name +
                                                   " cursors\n"
                                                   "Inherits=" +
                                                   inherits + "\n" + XThemeMarker + "\n")});
    for (Role role : allRoles()) {
        const std::optional<RoleCursor>& cursor = source.roles[static_cast<std::size_t>(role)];
        if (!cursor)
            continue;
        const std::vector<XCursorImage> images = roleImages(*cursor, sizes);
        tree.files.push_back(
            {"cursors/" + std::string(roleInfo(role).fileName), xcursorImagesBytes(images)});
    }
    // Names resolve against the roles present, so each link points at a file written above.
    // Unresolved names get no link.
    for (const ResolvedName& n : planNames(source.present()).resolved) {
        const std::string_view file = roleInfo(n.role).fileName;
        // A name equal to the role's file name is that file already, and a link there would point
        // to itself. The target has no "cursors/" before it because it is read from the link's own
        // folder.
        if (n.name != file)
            tree.links.push_back({"cursors/" + std::string(n.name), std::string(file)});
    }
    return tree;
}
