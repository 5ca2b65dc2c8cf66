// The CH STORE sequence over the image and the CH IND numbers.
#include "rom/store_sequence.h"

#include "rom/channel_rules.h"

namespace rom {

bool storeRecord(RomImage& image, ChannelNumberTable& numbers, int slot,
                 const ChannelRecord& record, bool priority, int chInd) {
    std::uint8_t& priorityChannel = image.headerByte(header::PRIORITY_CHANNEL);
    priorityChannel = priorityAfterStore(priorityChannel, slot, priority);
    writeRecord(image, slot, record);
    renumberFrom(numbers, slot, chInd);
    return slot >= SLOTS_PER_BANK;
}

}  // namespace rom
