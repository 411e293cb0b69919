#include "windows/settings/ChipPictures.h"

namespace ChipPictures {

QImage drawnCat() {
    return {};
}

} // namespace ChipPictures
