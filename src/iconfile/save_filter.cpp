/*
 * Sorts a save dialog index into a one-image type or an every-size kind, both taken from the entry
 * saveDialogKind finds.
 */
#include "iconfile/save_filter.h"

std::optional<IconType> iconTypeForFilterIndex(int index) {
    const OutputKindSpec* kind = saveDialogKind(index);
    return kind != nullptr ? kind->saveType : std::nullopt;
}

std::optional<OutputKind> everySizeKindForFilterIndex(int index) {
    const OutputKindSpec* kind = saveDialogKind(index);
    if (kind == nullptr || kind->everySizeFilter == nullptr)
        return std::nullopt;
    return kind->kind;
}
