// Encoding a bank as a pass and decoding a received stream back into two banks.
#include "rom/wire.h"

#include <algorithm>

namespace rom {

std::uint8_t passByte(const RomBank& bank, int bankNumber, int position) {
    const int block = position / BLOCK_LENGTH;
    const int inBlock = position % BLOCK_LENGTH;
    if (inBlock == 0) return static_cast<std::uint8_t>(BANK_COMMAND_0 + bankNumber);
    if (inBlock == 1) return static_cast<std::uint8_t>(ADDRESS_HIGH + block);
    if (inBlock == 2) return ADDRESS_LOW;
    const int i = (inBlock - 3) / 2;
    const std::uint8_t v = bank.at(static_cast<std::size_t>(BLOCK_DATA * block + i));
    const bool highNibble = (inBlock - 3) % 2 == 0;
    return highNibble ? static_cast<std::uint8_t>(DATA_HIGH + v / 16)
                      : static_cast<std::uint8_t>(DATA_LOW + v % 16);
}

PassBytes encodePass(const RomBank& bank, int bankNumber) {
    PassBytes pass{};
    for (int position = 0; position < PASS_LENGTH; ++position) {
        pass.at(static_cast<std::size_t>(position)) = passByte(bank, bankNumber, position);
    }
    return pass;
}

namespace {

// A stream value's high nibble tags it; the low nibble is its payload.
constexpr int tagOf(std::uint8_t value) {
    return value / 16;
}
constexpr int DATA_HIGH_TAG = tagOf(DATA_HIGH);
constexpr int DATA_LOW_TAG = tagOf(DATA_LOW);

// The bank command of a pass's block 0 at `at` (its three values side by side, none
// damaged), or -1 when none begins there.
int passStartAt(const RxStream& stream, int at) {
    if (at < 0 || at + 2 >= RX_STREAM_LENGTH) return -1;
    const std::uint16_t command = stream.at(static_cast<std::size_t>(at));
    if (stream.at(static_cast<std::size_t>(at + 1)) != ADDRESS_HIGH ||
        stream.at(static_cast<std::size_t>(at + 2)) != ADDRESS_LOW) {
        return -1;
    }
    if (command == BANK_COMMAND_0) return 0;
    if (command == BANK_COMMAND_1) return 1;
    return -1;
}

// A bank whose pairs are not all in yet meets the start of another pass: values were lost
// on the way (an overrun drops bytes unmarked), and the pairs that follow belong to the
// next pass, of another bank or of another moment of the same one.
bool cutShort(const RxStream& stream, int position, int n) {
    return n > 0 && passStartAt(stream, position) >= 0;
}

enum DecoderState : int {
    SEEKING_BANK_0 = 0,
    BANK_0_COMMAND_SEEN = 1,
    BLOCK_0_HIGH_SEEN = 2,
    WAITING_DATA_HIGH = 3,
    WAITING_DATA_LOW = 4,
};

struct Decoder {
    const RxStream& stream;
    int position = 0;
    int state = SEEKING_BANK_0;
    bool bank1Command = false;  // the last bank taken had a bank-1 command among its values

    bool atEnd() const { return position >= RX_STREAM_LENGTH; }
    std::uint16_t next() { return stream.at(static_cast<std::size_t>(position++)); }

    // A data pair into byte n of the bank; true when the pair is complete.
    bool takeData(int tag, int v, std::uint8_t& byte) {
        if (tag == DATA_HIGH_TAG && state == WAITING_DATA_HIGH) {
            byte = static_cast<std::uint8_t>(16 * v + 15);
            state = WAITING_DATA_LOW;
        } else if (tag == DATA_LOW_TAG && state == WAITING_DATA_LOW) {
            // The high nibble was stored with a low nibble of 15, so the AND keeps it.
            byte = static_cast<std::uint8_t>(byte & (0xF0 + v));
            state = WAITING_DATA_HIGH;
            return true;
        }
        return false;
    }

    // The bank command, an address byte or the end of the header of a pass's block 0,
    // as the search for bank 0's first block 0 follows them; false for any other value.
    bool followHeader(std::uint16_t x) {
        if (x == BANK_COMMAND_0 && state == SEEKING_BANK_0) {
            state = BANK_0_COMMAND_SEEN;
        } else if (x == BANK_COMMAND_1) {
            state = SEEKING_BANK_0;
        } else if (x == ADDRESS_HIGH &&
                   (state == BANK_0_COMMAND_SEEN || state == WAITING_DATA_HIGH)) {
            state = BLOCK_0_HIGH_SEEN;
        } else if (x == ADDRESS_LOW && state == BLOCK_0_HIGH_SEEN) {
            state = WAITING_DATA_HIGH;
        } else {
            return false;
        }
        return true;
    }

    // Why taking a bank's pairs stopped.
    enum class BankEnd { FILLED, STREAM_ENDED, NEXT_PASS, DAMAGED };

    // The next 256 data pairs into `bank`, every decode's one loop over them. With
    // `seekBank0` the commands and addresses between them steer the search for bank 0's
    // first block 0 (else they are skipped); with `refuseDamage` a damaged value stops it.
    BankEnd takeBank(RomBank& bank, bool seekBank0, bool refuseDamage) {
        int n = 0;
        bank1Command = false;
        while (n < BANK_SIZE) {
            if (atEnd()) return BankEnd::STREAM_ENDED;
            if (cutShort(stream, position, n)) return BankEnd::NEXT_PASS;
            const std::uint16_t x = next();
            if (refuseDamage && isDamaged(x)) return BankEnd::DAMAGED;
            if (x > 0xFF) continue;
            if (x == BANK_COMMAND_1) bank1Command = true;
            if (seekBank0 && followHeader(x)) continue;
            const auto byte = static_cast<std::uint8_t>(x);  // x is a byte here
            if (takeData(tagOf(byte), byte % 16, bank.at(static_cast<std::size_t>(n)))) ++n;
        }
        return BankEnd::FILLED;
    }
};

// The whole passes of one bank a stream holds, in the order they came, each with the
// position after its last pair.
constexpr int MOST_PASSES = RX_STREAM_LENGTH / PASS_LENGTH;
struct BankPasses {
    std::array<RomBank, MOST_PASSES> bank{};
    std::array<int, MOST_PASSES> end{};
    int count = 0;

    void add(const RomBank& got, int endAt) {
        if (count == MOST_PASSES) return;
        bank.at(static_cast<std::size_t>(count)) = got;
        end.at(static_cast<std::size_t>(count)) = endAt;
        ++count;
    }

    // The pass the bank is taken from. Passes of one bank that differ had a value changed
    // on the way without a mark (a flipped bit that kept its tag and parity), and which
    // one is right only another copy can tell: the first pass that a later one repeats,
    // `used` the end of that repeat. A lone pass has nothing to disagree with. -1 when
    // no two agree.
    int agreed(int& used) const {
        if (count == 1) {
            used = end.at(0);
            return 0;
        }
        for (int later = 1; later < count; ++later) {
            for (int earlier = 0; earlier < later; ++earlier) {
                if (bank.at(static_cast<std::size_t>(earlier)) !=
                    bank.at(static_cast<std::size_t>(later))) {
                    continue;
                }
                used = end.at(static_cast<std::size_t>(later));
                return earlier;
            }
        }
        return -1;
    }
};

// The banks in use (1 or 2), each made of its passes that agree (bank 1 repeating bank 0
// when one is in use); false, with the banks left as they were, when no two of a bank's
// passes agree.
bool takeAgreedBanks(const std::array<BankPasses, BANK_COUNT>& passes, std::size_t banksInUse,
                     DecodedImage& out) {
    std::array<int, BANK_COUNT> chosen{};
    int used = 0;
    for (std::size_t b = 0; b < banksInUse; ++b) {
        int end = 0;
        chosen.at(b) = passes.at(b).agreed(end);
        if (chosen.at(b) < 0) {
            out.passesDisagree = true;
            out.bankInDoubt = static_cast<int>(b);  // 0 or 1
            return false;
        }
        used = std::max(used, end);
    }
    for (std::size_t b = 0; b < BANK_COUNT; ++b) {
        const std::size_t from = b < banksInUse ? b : 0;
        out.banks.bank.at(b) = passes.at(from).bank.at(static_cast<std::size_t>(chosen.at(from)));
    }
    out.valuesUsed = used;
    out.complete = true;
    return true;
}

// The 256 data pairs of the pass whose block 0 begins at `at`, taken as bank 1 is on a
// clean stream; false when a damaged value or the next pass comes first or the stream
// ends. `end` is the position after the last pair.
bool takeCleanPass(const RxStream& stream, int at, RomBank& bank, int& end) {
    Decoder d{stream, at + 3, WAITING_DATA_HIGH};
    if (d.takeBank(bank, false, true) != Decoder::BankEnd::FILLED) return false;
    end = d.position;
    return true;
}

// The stream read pass by pass, using no pass that holds a damaged value or lost some.
void decodeWholePasses(const RxStream& stream, DecodedImage& out) {
    std::array<BankPasses, BANK_COUNT> passes;
    bool bank1Sent = false;   // a bank-1 pass arrived: the writer holds two banks
    bool bank0Again = false;  // a bank-0 pass right after a clean one: it holds one
    for (int at = 0; at < RX_STREAM_LENGTH; ++at) {
        const int bank = passStartAt(stream, at);
        if (bank < 0) continue;
        if (bank == 1) bank1Sent = true;
        RomBank got{};
        int end = 0;
        if (!takeCleanPass(stream, at, got, end)) continue;
        if (bank == 0 && passStartAt(stream, end) == 0) bank0Again = true;
        passes.at(static_cast<std::size_t>(bank)).add(got, end);
    }
    out.bank0Complete = passes[0].count > 0;
    out.valuesUsed = RX_STREAM_LENGTH;
    // Both shown means a stream no writer sends; neither, that the banks in use are unknown.
    if (!out.bank0Complete || bank1Sent == bank0Again || (bank1Sent && passes[1].count == 0)) {
        return;
    }
    takeAgreedBanks(passes, bank1Sent ? 2U : 1U, out);
}

// The decode as the writer's stream is read when nothing went wrong on the line: bank 0
// from the first block 0 of a bank-0 pass, bank 1 from the pairs that follow, which are
// bank 0's again when their pass was not sent as bank 1 (one bank in use). Where the
// copies of a bank in use differ, the passes after them settle it (BankPasses::agreed).
// False when a bank's pairs ran into the next pass, so that they would mix two passes.
bool decodeInOrder(const RxStream& stream, DecodedImage& out) {
    Decoder d{stream};
    Decoder::BankEnd taken = d.takeBank(out.banks.bank[0], true, false);
    if (taken == Decoder::BankEnd::NEXT_PASS) return false;
    out.valuesUsed = d.position;
    out.bank0Complete = taken == Decoder::BankEnd::FILLED;
    if (!out.bank0Complete) return true;
    const int bank0End = d.position;

    taken = d.takeBank(out.banks.bank[1], false, false);
    if (taken == Decoder::BankEnd::NEXT_PASS) return false;
    out.valuesUsed = d.position;
    out.complete = taken == Decoder::BankEnd::FILLED;
    if (!out.complete) return true;
    // A bank-1 command in any of the pass's blocks makes it bank 1's: one command changed
    // into 0x10 on the way must not pass bank 1 off as a copy of bank 0.
    const bool twoBanks = d.bank1Command;
    if (!twoBanks && out.banks.bank[0] == out.banks.bank[1]) return true;

    std::array<BankPasses, BANK_COUNT> passes;
    passes[0].add(out.banks.bank[0], bank0End);
    passes.at(twoBanks ? 1 : 0).add(out.banks.bank[1], d.position);
    // With one bank its two passes differ, else the read would have ended above.
    bool copiesDiffer = !twoBanks;
    for (;;) {
        RomBank next{};
        taken = d.takeBank(next, false, false);
        if (taken == Decoder::BankEnd::NEXT_PASS) return false;
        if (taken != Decoder::BankEnd::FILLED) break;
        // A bank-1 pass after bank-0 passes that disagree: no writer sends that stream.
        if (!twoBanks && d.bank1Command) {
            out.complete = false;
            out.passesDisagree = true;
            return true;
        }
        BankPasses& own = passes.at(d.bank1Command ? 1 : 0);
        if (next != own.bank[0]) copiesDiffer = true;
        own.add(next, d.position);
    }
    // Copies that all agree: the image as read.
    if (!copiesDiffer) return true;
    out.complete = false;
    takeAgreedBanks(passes, twoBanks ? 2U : 1U, out);
    return true;
}

}  // namespace

DecodedImage decodeStream(const RxStream& stream, const RomImage& previous) {
    DecodedImage out;
    out.banks = previous;
    out.damaged = static_cast<int>(std::count_if(stream.begin(), stream.end(), isDamaged));
    if (out.damaged == 0 && decodeInOrder(stream, out)) {
        // Nothing of a read refused as damaged is kept, as when the line marked the damage.
        if (out.passesDisagree) out.banks = previous;
        return out;
    }
    DecodedImage whole;
    whole.banks = previous;
    whole.damaged = out.damaged;
    decodeWholePasses(stream, whole);
    return whole;
}

bool endsWithWholePass(const RxStream& stream, int length) {
    return length >= PASS_LENGTH && length <= RX_STREAM_LENGTH &&
           passStartAt(stream, length - PASS_LENGTH) >= 0;
}

}  // namespace rom
