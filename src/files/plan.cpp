// The channel plan written from the channel list, in the dump's texts of each field.
#include "files/plan.h"

#include "files/image_listing.h"

namespace app {

std::string planText(const ChannelList& list) {
    std::string text;
    for (std::size_t k = 0; k < CSV_HEADER.size(); ++k) {
        if (k > 0) text += ',';
        text += CSV_HEADER[k];
    }
    text += '\n';
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        const ListedChannel& c = list.at(slot);
        if (!c.listed || !c.stored) continue;
        text += std::to_string(slot + 1);
        for (const std::string& field : channelFieldTexts(c)) text += ',' + field;
        text += '\n';
    }
    return text;
}

}  // namespace app
