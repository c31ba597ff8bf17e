#include "iconfile/save_filter.h"

std::optional<IconType> iconTypeForFilterIndex(int index) {
    if (index < 1 || index > 5)
        return std::nullopt;
    return static_cast<IconType>(index);
}
