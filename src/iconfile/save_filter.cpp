#include "iconfile/save_filter.h"

std::optional<IconType> iconTypeForFilterIndex(int index) {
    std::size_t entry = 0;
    for (const OutputKindSpec& kind : outputKinds())
        if (kind.saveType && ++entry == static_cast<std::size_t>(index))
            return kind.saveType;
    return std::nullopt;
}
