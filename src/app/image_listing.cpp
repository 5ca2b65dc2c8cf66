// Not built yet: the listing of every value of an image.
#include "app/image_listing.h"

namespace app {

std::vector<ListedValue> listImageValues(const rom::RomImage&) {
    return {};
}

std::vector<ValueDifference> compareImages(const rom::RomImage&, const rom::RomImage&) {
    return {};
}

}  // namespace app
