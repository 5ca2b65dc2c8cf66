// The frequency and tone field texts.
#include "program/field_text.h"

#include <cstdio>

#include "rom/shown_frequency.h"
#include "rom/tones.h"

namespace program {

static_assert(sizeof(FieldText) >= sizeof(rom::FrequencyText));

FieldText frequencyFieldText(double frequency, bool undefined) {
    FieldText text{};
    // A 2.5 kHz record read with reference divider 0, or one whose frequency is too large
    // to count, has no frequency to show.
    if (undefined) {
        std::snprintf(text.data(), text.size(), "UNDEFINED");
    } else if (frequency == 0.0) {
        std::snprintf(text.data(), text.size(), "  OFF    ");
    } else {
        // Eight wide: a frequency below 100 MHz leaves the field's ninth column blank.
        std::snprintf(text.data(), text.size(), "%8s",
                      rom::frequencyAsShown(frequency).text().data());
    }
    return text;
}

FieldText toneFieldText(double tone, std::uint16_t code) {
    FieldText text{};
    // A code no tone row has (only from a read image) is shown as read, not as NOTONE,
    // because the store writes it back unchanged.
    if (rom::toneRowOfCode(code) < 0) {
        std::snprintf(text.data(), text.size(), " CODE%02X ", static_cast<unsigned>(code & 0xFFu));
    } else if (tone == 0.0) {
        std::snprintf(text.data(), text.size(), " NOTONE ");
    } else {
        std::snprintf(text.data(), text.size(), "%6.1f", tone);
    }
    return text;
}

}  // namespace program
