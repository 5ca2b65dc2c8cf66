// CH STORE and the channel load.
#include "channels/channel_store.h"

#include "channels/channel_display.h"
#include "program/image_state.h"
#include "rom/channel_record.h"
#include "rom/image.h"

namespace channels {

using namespace rom;

void storeChannel(program::Program& p) {
    program::ProgramState& s = p.state;
    useChannelWindow(p);
    p.con.writeAt(22, 21, "      END OF CH DATA STORE .     ");

    const ChannelWork& w = s.channelWork;
    // The PRIORITY switch is passed apart from the encoded record, as a bool that is true only
    // when the switch holds 1.
    program::storeChannelRecord(s, s.workValues.currentChannel(),
                                encodeChannel(w, synthesizerSettings(s)),
                                w.channelSwitch[PRIORITY] == 1, s.workValues.chIndEdit());
}

void loadChannel(program::Program& p) {
    program::ProgramState& s = p.state;
    const int c = s.workValues.currentChannel();
    // Overwrites a CH IND edit that was not stored; at() throws if the channel index lies outside
    // the table.
    s.workValues.chIndEdit() =
        static_cast<std::int16_t>(s.channelNumberTable.at(static_cast<std::size_t>(c)));
    drawChInd(p);

    const rom::ChannelRecord record = rom::readRecord(s.romImage, c);
    // This assigns the whole working record, so PRIORITY has to be set after it. The index counts
    // from 0 and the header byte from 1: index 4 matches a header byte of 5.
    s.channelWork = decodeChannel(record, s.channelWork, synthesizerSettings(s));
    // An empty slot shows PRIORITY off whatever the header names.
    s.channelWork.channelSwitch[PRIORITY] =
        slotStored(s.romImage, c) && s.romImage.headerByte(rom::header::PRIORITY_CHANNEL) == c + 1
            ? 1
            : 0;

    // Runs after the PRIORITY override, so the fields are drawn from the final values.
    for (int k = FIELD_RX_FREQ; k <= FIELD_PRIORITY; ++k) drawField(p, k);
    highlightField(p, FIELD_CH_NO);
}

}  // namespace channels
