// Reading a profile's TOML with toml++ and holding every value to the rule of the editor
// or screen that would have entered it. Every refusal is collected, with its line.
#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "files/list_rules.h"
#include "files/profile.h"
#include "files/refusals.h"
#include "files/toml_error.h"
#include "rom/channel_rules.h"
#include "rom/setting_rules.h"
#include "rom/settings_codes.h"
#include "rom/tones.h"

namespace files {

using namespace rom;

namespace {

// A value of the profile is told by its line.
class Errors {
  public:
    explicit Errors(const std::string& name) : refusals_(name) {}

    // Puts the refusal on the line of the node at fault. A missing key has no node, so the caller
    // passes null and the refusal lands on the line where the table that should hold the key
    // begins.
    void add(const toml::node* at, const toml::table& fallback, const std::string& field,
             const std::string& reason) {
        const toml::source_region& where = at != nullptr ? at->source() : fallback.source();
        add(static_cast<int>(where.begin.line), field, reason);
    }
    void add(int line, const std::string& field, const std::string& reason) {
        // Column 0 goes with a refusal of a value, which is told by its line; the column is given
        // for syntax errors, and parseProfile adds those to a Refusals of its own.
        refusals_.add(line, 0, field, reason);
    }
    bool empty() const { return refusals_.empty(); }
    // Refusals are not added in line order: keys are looked up in a fixed order, channels are
    // checked after a sort by slot, and off-grid times are judged last. The caller is promised
    // them by line.
    std::vector<std::string> sorted() const { return refusals_.lines(); }

  private:
    Refusals refusals_;
};

// The keys a table may hold; any other is a typing mistake worth telling.
void checkKeys(const toml::table& t, std::initializer_list<const char*> known, Errors& errors) {
    for (auto&& [key, node] : t) {
        // Not captured by the lambda itself: clang 14 cannot capture a structured binding.
        const std::string_view name = key.str();
        const bool found =
            std::any_of(known.begin(), known.end(), [&](const char* k) { return name == k; });
        // The unknown key is told and otherwise ignored, so the rest of its table is still read
        // and checked in the same run.
        if (!found) errors.add(&node, t, std::string(key.str()), "unknown key");
    }
}

// "WHAT expected, not a string": a value of the wrong kind. `wordAllowed`: the key also
// takes a word, so a string told wrong is another one.
std::string expected(const std::string& what, const toml::node& n, bool wordAllowed = false) {
    // The kinds tested leave TOML's date, time and date-time, which is why the last arm needs no
    // test of its own.
    const char* kind = n.is_string()           ? (wordAllowed ? "another string" : "a string")
                       : n.is_integer()        ? "a whole number"
                       : n.is_floating_point() ? "a decimal number"
                       : n.is_boolean()        ? "a boolean"
                       : n.is_array()          ? "an array"
                       : n.is_table()          ? "a table"
                                               : "a date or time";
    return what + " expected, not " + kind;
}

// Whole and decimal numbers read alike, so 430 and 430.0 are the same value. False leaves value
// untouched. A nan or inf is a float to TOML and comes through here as a success, so callers have
// to pair this with toldNotFinite.
bool numberOf(const toml::node& n, double& value) {
    if (const auto* i = n.as_integer()) {
        value = static_cast<double>(i->get());
        return true;
    }
    if (const auto* f = n.as_floating_point()) {
        value = f->get();
        return true;
    }
    return false;
}

// True, with the error told, for TOML's nan and inf: floats that no field takes.
bool toldNotFinite(const toml::node& n, const toml::table& t, const char* key, Errors& errors) {
    const auto* f = n.as_floating_point();
    // A node of another kind is no concern of this check: it gives false and the caller's own kind
    // check words the refusal.
    if (f == nullptr || std::isfinite(f->get())) return false;
    errors.add(&n, t, key, std::isnan(f->get()) ? "not a number" : "not a finite number");
    return true;
}

// With tenths set, the rule's bounds and step are whole tenths and are split into digits for the
// text: a lower bound of 5 prints as 0.5 and an upper one of 100 as 10.0. The split by / and %
// needs bounds that are not negative.
std::string ruleText(const TimeRule& rule, bool tenths, const char* unit) {
    char text[96];
    if (tenths) {
        std::snprintf(text, sizeof text, "must be %d.%d..%d.%d %s in steps of %d.%d",
                      rule.lower / 10, rule.lower % 10, rule.upper / 10, rule.upper % 10, unit,
                      rule.step / 10, rule.step % 10);
    } else {
        std::snprintf(text, sizeof text, "must be %d..%d %s in steps of %d", rule.lower, rule.upper,
                      unit, rule.step);
    }
    return text;
}

// What a time off its editor's grid but within its bounds is nearest to, after the rule:
// "; the nearest are 2.4 and 2.6". `scaled` is in the rule's units (tenths for tenths).
std::string nearestText(const TimeRule& rule, bool tenths, double scaled) {
    // On or beyond a bound there is no pair of grid values to offer, so only the rule is told.
    if (!(scaled > rule.lower && scaled < rule.upper)) return "";
    // The cast drops the fraction, which gives the last grid value not above the time. With lower
    // 0, step 2 and scaled 25, 25 / 2 is cut to 12, so below is 24 and above 26, printed as 2.4
    // and 2.6 for tenths.
    const int below = rule.lower + static_cast<int>((scaled - rule.lower) / rule.step) * rule.step;
    const int above = below + rule.step;
    char text[64];
    if (tenths) {
        std::snprintf(text, sizeof text, ": the nearest are %d.%d and %d.%d", below / 10,
                      below % 10, above / 10, above % 10);
    } else {
        std::snprintf(text, sizeof text, ": the nearest are %d and %d", below, above);
    }
    return text;
}

// A time off its editor's grid, held until the raw bytes are read: it stands only as what
// the screens show for the raw byte it is read from.
struct OffGridTime {
    // Points into the parsed TOML tree, so an OffGridTime is good only while parseProfile's root
    // lives.
    const toml::node* node;
    const char* key;
    // The rule and the nearest values, worded while the rule is at hand; what the raw byte reads
    // as is appended once [raw] has been read.
    std::string refusal;
    // Names the profile's field, which serves both to fetch the value read and to find its header
    // byte in rawReadingOf.
    int Profile::*time;
    bool tenths;
};

// For the refusal of an off-grid time: what the raw byte it could stand beside reads as,
// or that no such byte is given; nothing for a time never read off its editor's grid.
std::string rawReadingText(const Profile& p, const OffGridTime& o) {
    // Must run after readRaw, since rawReadingOf looks for the byte in p.raw. The places printed
    // begin with "0." because the bytes these times are read from lie in bank 0's header.
    RawReading r;
    if (!rawReadingOf(p, o.time, r)) return "";
    char text[80];
    if (!r.given) {
        std::snprintf(text, sizeof text, "; no raw \"0.%d\" is given", r.offset);
    } else if (o.tenths) {
        std::snprintf(text, sizeof text, "; \"0.%d\" = 0x%02X reads as %d.%d", r.offset, r.byte,
                      r.value / 10, r.value % 10);
    } else {
        std::snprintf(text, sizeof text, "; \"0.%d\" = 0x%02X reads as %d", r.offset, r.byte,
                      r.value);
    }
    return text;
}

// A time in the editor's units: whole ms or s, or s (or min) with one decimal as tenths.
// `offWord`: the value may also be "off" (stored as 0).
void readTime(const toml::table& t, const char* key, const TimeRule& rule, bool tenths,
              const char* unit, bool offWord, Profile& p, int Profile::*time, Errors& errors,
              std::vector<OffGridTime>& offGrid) {
    int& value = p.*time;
    const toml::node* n = t.get(key);
    // An absent key is no error: the profile keeps the fresh program's default.
    if (n == nullptr) return;
    if (offWord) {
        if (const auto* s = n->as_string()) {
            if (s->get() == "off") {
                // "off" returns before the grid check, so the 0 it stores is not held to the
                // rule's bounds.
                value = 0;
            } else {
                errors.add(n, t, key, "\"off\" or a number; " + ruleText(rule, tenths, unit));
            }
            return;
        }
    }
    if (toldNotFinite(*n, t, key, errors)) return;
    double x = 0.0;
    // A time in tenths may be written as 2 or 2.0, but one in whole units must be a TOML integer:
    // 200.0 is refused even though its value is whole.
    const bool number = tenths ? numberOf(*n, x) : n->is_integer();
    if (!number) {
        errors.add(n, t, key,
                   expected(std::string(offWord ? "\"off\" or " : "") +
                                (tenths ? "a number of " : "a whole number of ") + unit,
                            *n));
        return;
    }
    if (!tenths) x = static_cast<double>(n->as_integer()->get());
    const double scaled = tenths ? x * 10.0 : x;
    const double whole = std::round(scaled);
    // The tolerance forgives the binary rounding of a decimal times ten, while a real second
    // decimal is refused at once: 2.45 scales to 24.5, half a unit from a whole number. The limit
    // of 1e6 keeps the cast to int below in range.
    if (std::fabs(scaled - whole) > 1e-6 || std::fabs(whole) > 1e6) {
        errors.add(n, t, key, ruleText(rule, tenths, unit) + nearestText(rule, tenths, scaled));
        return;
    }
    // Stored even when off the grid, because readingOfRawByte later compares this very field with
    // what the raw byte reads as.
    value = static_cast<int>(whole);
    // Not yet a refusal: whether the value may stand depends on [raw], which is read after the
    // settings. parseProfile settles the held times at its end.
    if (!onEditorGrid(rule, value)) {
        offGrid.push_back({n, key, ruleText(rule, tenths, unit) + nearestText(rule, tenths, whole),
                           time, tenths});
    }
}

// An absent key or a wrong kind leaves value as it was; only the wrong kind is told.
void readBool(const toml::table& t, const char* key, bool& value, Errors& errors) {
    const toml::node* n = t.get(key);
    if (n == nullptr) return;
    if (const auto* b = n->as_boolean()) {
        value = b->get();
    } else {
        errors.add(n, t, key, expected("true or false", *n));
    }
}

// A refused tone leaves row as it was and does not mark the channel's values as bad, so its
// frequencies are still checked later, with the default tone in the row.
void readTone(const toml::table& t, const char* key, int& row, Errors& errors) {
    const toml::node* n = t.get(key);
    if (n == nullptr) return;
    if (const auto* s = n->as_string(); s != nullptr && s->get() == "none") {
        row = NO_TONE_ROW;
        return;
    }
    if (toldNotFinite(*n, t, key, errors)) return;
    double hz = 0.0;
    if (!numberOf(*n, hz)) {
        errors.add(n, t, key, expected("a tone in Hz or \"none\"", *n, true));
        return;
    }
    // The table's row for no tone reads as 0 Hz; a profile says "none" for it, as it writes.
    if (toneRowOfHz(hz) == NO_TONE_ROW) {
        errors.add(n, t, key, "0 Hz is no tone: \"none\" is");
        return;
    }
    // A negative row means the table holds no such tone.
    if (toneRowOfHz(hz) >= 0) {
        row = toneRowOfHz(hz);
        return;
    }
    errors.add(n, t, key, "not a tone of the table (67.0 .. 250.3 Hz) nor \"none\"");
}

void readRange(const toml::table& root, Profile& p, bool& ok, Errors& errors) {
    const toml::node* n = root.get("range");
    const auto* s = n != nullptr ? n->as_string() : nullptr;
    const std::optional<FreqRange> range =
        s != nullptr ? rangeOfLetter(s->get()) : std::optional<FreqRange>{};
    if (range) {
        p.range = *range;
        // The range brings its default step, which stands when step_khz is absent. Run after
        // readStep, this would overwrite the step the text gives.
        p.step = rangeDefaults(p.range).step;
        return;
    }
    // Without a range neither the step nor the channel values can be judged; this flag makes
    // readStep silent and checkChannels skip the values, so one mistake is not told many times.
    ok = false;
    errors.add(n, root, "range",
               n == nullptr ? "missing: \"U\" or \"V\"" : expected("\"U\" or \"V\"", *n, true));
}

void readStep(const toml::table& root, Profile& p, bool rangeOk, bool& ok, Errors& errors) {
    const toml::node* n = root.get("step_khz");
    if (n == nullptr) return;
    double khz = 0.0;
    const bool number = numberOf(*n, khz);
    // A number that matches no known step gives an empty optional and ends in the same refusal as
    // a step the range does not offer.
    const std::optional<ChannelStep> step = number ? stepOfKhz(khz) : std::optional<ChannelStep>{};
    if (rangeOk && step && rangeOffersStep(p.range, *step)) {
        p.step = *step;
        return;
    }
    ok = false;
    // With no valid range nothing is told of the step, since the steps on offer depend on it. A
    // nan or inf has been told by the call itself, so both cases leave here.
    if (!rangeOk || toldNotFinite(*n, root, "step_khz", errors)) return;
    if (!number) {
        errors.add(n, root, "step_khz", expected("a number of kHz", *n));
        return;
    }
    errors.add(n, root, "step_khz", offeredStepsText(p.range, "and").data());
}

void readSettings(const toml::table& root, Profile& p, Errors& errors,
                  std::vector<OffGridTime>& offGrid) {
    const toml::node* n = root.get("settings");
    if (n == nullptr) return;
    const toml::table* t = n->as_table();
    if (t == nullptr) {
        errors.add(n, root, "settings", expected("a table of the radio-wide settings", *n));
        return;
    }
    // These names must match the keys read below. A setting read but not listed here would be
    // taken and still refused as unknown, and one listed but not read would be dropped without a
    // word.
    checkKeys(*t,
              {"battery_save", "save_on_time_ms", "save_off_time_ms", "resume_time_s",
               "tx_time_min", "tx_inh_time_s", "scan_resume_s", "scan_speed_ms", "dw_pause",
               "pri_delay_s", "no_tone_delay_ms", "auto_reset_s"},
              errors);
    // Values are checked whether or not their switch is on: a bad save_on_time_ms is refused even
    // with battery_save = false, and a bad pri_delay_s even with PRICH.
    readBool(*t, "battery_save", p.batterySave, errors);
    readTime(*t, "save_on_time_ms", SAVE_ON_TIME_RULE, false, "ms", false, p,
             &Profile::saveOnTimeMs, errors, offGrid);
    readTime(*t, "save_off_time_ms", SAVE_OFF_TIME_RULE, false, "ms", false, p,
             &Profile::saveOffTimeMs, errors, offGrid);
    readTime(*t, "resume_time_s", RESUME_TIME_RULE, false, "s", false, p, &Profile::resumeTimeS,
             errors, offGrid);
    readTime(*t, "tx_time_min", TX_TIME_RULE, true, "min", false, p, &Profile::txTimeTenthsMin,
             errors, offGrid);
    readTime(*t, "tx_inh_time_s", TX_INHIBIT_TIME_RULE, false, "s", false, p, &Profile::txInhTimeS,
             errors, offGrid);
    readTime(*t, "scan_resume_s", SCAN_RESUME_TIME_RULE, true, "s", false, p,
             &Profile::scanResumeTenthsS, errors, offGrid);
    if (const toml::node* speed = t->get("scan_speed_ms")) {
        int choice = -1;
        if (const auto* i = speed->as_integer()) {
            for (int k = 0; k < SCAN_SPEED_COUNT; ++k) {
                // The profile holds the position in SCAN_SPEED_MS, not the milliseconds: with the
                // speeds 30, 40, 50 and 100, a value of 50 is kept as 2. The -1 set before the
                // loop marks a speed not in the table.
                if (i->get() == SCAN_SPEED_MS[k]) choice = k;
            }
        }
        if (!speed->is_integer()) {
            errors.add(speed, *t, "scan_speed_ms", expected("30, 40, 50 or 100", *speed));
        } else if (choice < 0) {
            errors.add(speed, *t, "scan_speed_ms", "30, 40, 50 or 100");
        } else {
            p.scanSpeedChoice = choice;
        }
    }
    if (const toml::node* dw = t->get("dw_pause")) {
        const auto* s = dw->as_string();
        // The words are matched exactly, capitals included; "busych" is refused as another string.
        if (s != nullptr && (s->get() == "PRICH" || s->get() == "BUSYCH")) {
            p.busych = s->get() == "BUSYCH";
        } else {
            errors.add(dw, *t, "dw_pause", expected("\"PRICH\" or \"BUSYCH\"", *dw, true));
        }
    }
    readTime(*t, "pri_delay_s", PRI_DELAY_TIME_RULE, true, "s", false, p, &Profile::priDelayTenthsS,
             errors, offGrid);
    readTime(*t, "no_tone_delay_ms", NO_TONE_DELAY_TIME_RULE, false, "ms", true, p,
             &Profile::noToneDelayMs, errors, offGrid);
    readTime(*t, "auto_reset_s", AUTO_RESET_TIME_RULE, false, "s", true, p, &Profile::autoResetS,
             errors, offGrid);
}

// A frequency in MHz; tx may also be "none" (0.0). False when the field is wrong.
bool readFrequency(const toml::table& t, const char* key, bool noneAllowed, double& mhz,
                   Errors& errors) {
    const toml::node* n = t.get(key);
    if (n == nullptr) {
        // There is no node to point at, so null sends the refusal to the line of the channel's
        // table.
        errors.add(nullptr, t, key, noneAllowed ? "missing: MHz or \"none\"" : "missing: MHz");
        return false;
    }
    if (const auto* s = n->as_string(); noneAllowed && s != nullptr && s->get() == "none") {
        mhz = 0.0;
        return true;
    }
    if (toldNotFinite(*n, t, key, errors)) return false;
    if (!numberOf(*n, mhz)) {
        errors.add(n, t, key,
                   noneAllowed ? expected("a number of MHz or \"none\"", *n, true)
                               : expected("a number of MHz", *n));
        return false;
    }
    // In a ProfileChannel a txMhz of 0.0 means receive only, so a typed 0 would silently switch
    // transmitting off. Negative numbers are caught here too. For rx_mhz this test does not apply,
    // and the value is left to buildChannelRecord.
    if (noneAllowed && mhz <= 0.0) {
        errors.add(n, t, key, "0 is no transmit frequency; write \"none\" for receive only");
        return false;
    }
    return true;
}

struct ReadChannel {
    ProfileChannel channel;
    // Kept so that checkChannels can still find the line of each key; it points into the parsed
    // tree, like OffGridTime's node.
    const toml::table* table = nullptr;
    // False when a frequency was missing or unreadable, which has been told already; checkChannels
    // then leaves the values alone.
    bool valuesOk = true;
};

void readChannel(const toml::table& t, const Profile& p, std::vector<ReadChannel>& out,
                 Errors& errors) {
    checkKeys(t,
              {"ch_no", "ch_ind", "rx_mhz", "tx_mhz", "rx_tone_hz", "tx_tone_hz", "timer", "inhib",
               "busy", "ctcss", "priority", "record"},
              errors);
    ReadChannel r;
    r.table = &t;
    ProfileChannel& c = r.channel;
    const toml::node* no = t.get("ch_no");
    const auto* noValue = no != nullptr ? no->as_integer() : nullptr;
    if (noValue == nullptr || noValue->get() < 1 || noValue->get() > SLOT_COUNT) {
        errors.add(no, t, "ch_no",
                   no == nullptr        ? "missing: 1..36"
                   : noValue == nullptr ? expected("a channel number 1..36", *no)
                                        : "must be 1..36");
        // Without a valid number the channel has no slot to sort or claim, so it is dropped here
        // and its other values go unread. The refusal already makes the whole import fail.
        return;
    }
    // CH NO. counts from 1 and slots from 0: 1..36 become 0..35, and 19, the first channel of bank
    // 1, becomes slot 18.
    c.slot = static_cast<int>(noValue->get()) - 1;
    // Only told, not a reason to stop: the channel is read on so that its other mistakes show in
    // the same run. two_banks must have been read before this.
    if (c.slot >= SLOTS_PER_BANK && !p.twoBanks) {
        errors.add(no, t, "ch_no", "channels 19..36 are in bank 1: set two_banks = true");
    }
    if (const toml::node* ind = t.get("ch_ind")) {
        const auto* i = ind->as_integer();
        if (i == nullptr) {
            errors.add(ind, t, "ch_ind", expected("a CH IND number 0..99", *ind));
        } else if (i->get() < 0 || i->get() > HIGHEST_CH_IND) {
            errors.add(ind, t, "ch_ind", "must be 0..99");
        } else {
            c.chInd = static_cast<int>(i->get());
        }
    }
    readBool(t, "priority", c.priority, errors);

    if (const toml::node* rec = t.get("record")) {
        // The record replaces the eight value keys, each refused if given beside it, while ch_ind
        // and priority stay allowed because the record does not carry them into the list.
        c.asRecord = true;
        for (const char* key :
             {"rx_mhz", "tx_mhz", "rx_tone_hz", "tx_tone_hz", "timer", "inhib", "busy", "ctcss"}) {
            if (const toml::node* v = t.get(key)) {
                errors.add(v, t, key, "not with record: the record's bytes stand for the values");
            }
        }
        const toml::array* bytes = rec->as_array();
        // The size is tested first so that the loop reads no element past the end; good in the
        // loop condition stops it at the first entry that is no byte.
        bool good = bytes != nullptr && bytes->size() == RECORD_SIZE;
        for (std::size_t j = 0; good && j < RECORD_SIZE; ++j) {
            const auto* b = bytes->get(j)->as_integer();
            good = b != nullptr && b->get() >= 0 && b->get() <= 255;
            if (good) c.record.at(j) = static_cast<std::uint8_t>(b->get());
        }
        if (bytes == nullptr) {
            errors.add(rec, t, "record", expected("an array of twelve bytes", *rec));
        } else if (!good) {
            errors.add(rec, t, "record", "twelve bytes, each 0..255");
        }
        // Added even when the bytes were refused, so that the slot, PRIORITY and CH IND still take
        // part in the checks across channels.
        out.push_back(r);
        return;
    }
    if (const toml::node* rx = t.get("rx_mhz");
        rx != nullptr && rx->is_string() && rx->as_string()->get() == "none") {
        // buildChannelRecord makes a cleared channel's record from an empty one and looks at none
        // of its values, so a value key given here would have no effect and is refused instead.
        // ch_ind may still be given.
        c.cleared = true;
        for (const char* key : {"tx_mhz", "rx_tone_hz", "tx_tone_hz", "timer", "inhib", "busy",
                                "ctcss", "priority"}) {
            if (const toml::node* v = t.get(key)) {
                errors.add(v, t, key, "not with rx_mhz = \"none\": the channel is stored empty");
            }
        }
        out.push_back(r);
        return;
    }
    r.valuesOk = readFrequency(t, "rx_mhz", false, c.rxMhz, errors);
    // The call stands before && r.valuesOk so that it runs even when rx_mhz failed; the other way
    // round, a wrong tx_mhz would go untold until rx_mhz was mended.
    r.valuesOk = readFrequency(t, "tx_mhz", true, c.txMhz, errors) && r.valuesOk;
    readTone(t, "rx_tone_hz", c.rxToneRow, errors);
    readTone(t, "tx_tone_hz", c.txToneRow, errors);
    readBool(t, "timer", c.timer, errors);
    readBool(t, "inhib", c.inhibit, errors);
    readBool(t, "busy", c.busy, errors);
    readBool(t, "ctcss", c.ctcss, errors);
    out.push_back(r);
}

// The rules across channels (files/list_rules.h): one channel per CH NO., one PRIORITY,
// and CH IND numbers as CH STORE's renumbering allows them; then each channel's values as
// CH DATA takes them.
void checkChannels(std::vector<ReadChannel>& read, const Profile& p, bool stepOk, Errors& errors) {
    // CH IND numbers are replayed by slot, and parseProfile copies the channels in this order,
    // which Profile requires to ascend. The sort is stable so that of two channels with one number
    // the later in the text is the one refused.
    std::stable_sort(read.begin(), read.end(), [](const ReadChannel& a, const ReadChannel& b) {
        return a.channel.slot < b.channel.slot;
    });
    SlotClaims slots;
    FirstClaim priority;
    ChIndReplay numbers;
    for (std::size_t k = 0; k < read.size(); ++k) {
        const ProfileChannel& c = read[k].channel;
        const toml::table& t = *read[k].table;
        if (slots.claim(c.slot, c.slot) >= 0) {
            errors.add(t.get("ch_no"), t, "ch_no",
                       "channel " + std::to_string(c.slot + 1) + " is given twice");
            // A duplicate takes no further part: it must not claim PRIORITY or enter a CH IND for
            // a slot that already has its channel.
            continue;
        }
        if (c.priority) {
            // The first holder by slot keeps PRIORITY, not the first in the text: if channels 7
            // and 3 both ask for it, channel 7 is refused, even when it is written first.
            if (const int holder = priority.claim(c.slot); holder >= 0) {
                errors.add(t.get("priority"), t, "priority",
                           "only one channel has PRIORITY; channel " + std::to_string(holder + 1) +
                               " has it already");
            }
        }
        // Channels without a ch_ind are not entered; their -1 stays for the list to number when
        // the image is built.
        if (c.chInd >= 0) {
            const FieldVerdict v = numbers.enter(c.slot, c.chInd);
            if (!v.accepted()) errors.add(t.get("ch_ind"), t, "ch_ind", reasonText(v).data());
        }
        // A record stands as its bytes, bad frequencies have been told, and without a known range
        // and step there is nothing to check the values against.
        if (c.asRecord || !read[k].valuesOk || !stepOk) continue;
        ChannelRecord record{};
        ChannelRefusal refusal;
        // The record itself is thrown away: only the verdict counts here, and buildProfileImage
        // makes it anew. A channel tells its first refusal only. refusal.field is spelled as the
        // TOML key, so it also finds the line.
        if (!buildChannelRecord(c, p.range, p.step, record, &refusal)) {
            errors.add(t.get(refusal.field), t, refusal.field, refusal.reason);
        }
    }
}

void readRaw(const toml::table& root, Profile& p, Errors& errors) {
    const toml::node* n = root.get("raw");
    if (n == nullptr) return;
    const toml::table* t = n->as_table();
    if (t == nullptr) {
        errors.add(n, root, "raw", expected("a table of \"bank.offset\" = byte", *n));
        return;
    }
    // In the order of the lines, so the second spelling of a byte is the one refused.
    std::vector<std::pair<std::string_view, const toml::node*>> entries;
    // toml++ hands out a table's entries by key, not by line, hence the sort that follows.
    for (auto&& [key, value] : *t) entries.emplace_back(key.str(), &value);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.second->source().begin.line < b.second->source().begin.line;
    });
    // Places are compared as numbers, so different spellings of a byte meet. An entry refused for
    // another reason is not put in and does not count as the first.
    std::set<std::pair<int, int>> places;
    for (const auto& [k, node] : entries) {
        const toml::node& value = *node;
        // The key has to be quoted in the text. A bare 0.13 is a dotted TOML key and arrives as
        // "0" holding a table, which has no dot and is refused as a place.
        const std::size_t dot = k.find('.');
        int bank = -1;
        int offset = -1;
        bool good = dot != std::string_view::npos;
        if (good) {
            const auto b = std::from_chars(k.data(), k.data() + dot, bank);
            const auto o = std::from_chars(k.data() + dot + 1, k.data() + k.size(), offset);
            // Both numbers must be used up to their last character: "0.13" gives bank 0 and offset
            // 13, while "0.1x" stops early and "0." has no digits to read.
            good = b.ptr == k.data() + dot && b.ec == std::errc{} && o.ptr == k.data() + k.size() &&
                   o.ec == std::errc{} && bank >= 0 && bank < BANK_COUNT && offset >= 0 &&
                   offset < BANK_SIZE;
        }
        const auto* byte = value.as_integer();
        // The place is judged first, since the tests further down rely on a valid bank and offset.
        // Each entry gets one refusal at most.
        if (!good) {
            errors.add(&value, *t, std::string(k),
                       "not a byte's place: \"bank.offset\", bank 0..1, offset 0..255");
        } else if (byte == nullptr) {
            errors.add(&value, *t, std::string(k), expected("a byte 0..255", value));
        } else if (byte->get() < 0 || byte->get() > 255) {
            errors.add(&value, *t, std::string(k), "a byte: 0..255");
        } else if (bank == 0 && offset == header::ID) {
            // Every command refuses an image without its mark.
            errors.add(&value, *t, std::string(k), "the image mark is no raw byte");
        } else if (bank == 0 && offset == header::RANGE) {
            errors.add(&value, *t, std::string(k),
                       "the range byte is no raw byte: range = \"U\" or \"V\" sets it");
        } else if (bank == 1 && offset < header::SIZE) {
            // Every transfer copies bank 0's header row over it; a file that differs there
            // would not be what the writer gets.
            errors.add(&value, *t, std::string(k),
                       "bank 1's header row is no raw byte: every transfer copies bank 0's");
        } else if (bank == 1 && !p.twoBanks) {
            // The import copies bank 0 over a bank not in use, as a transfer does.
            errors.add(&value, *t, std::string(k), "bank 1 is not in use: two_banks = false");
        } else if (!places.insert({bank, offset}).second) {
            // "0.13" and "0.013" name one byte; taking the last would drop the first silently.
            errors.add(&value, *t, std::string(k), "this byte is given twice");
        } else {
            // The byte is known to be 0..255 here, so the cast loses nothing.
            p.raw.push_back({bank, offset, static_cast<std::uint8_t>(byte->get())});
        }
    }
}

}  // namespace

// The caller's profile is replaced only on success; on failure it keeps what it held. errorsOut is
// written only on failure.
bool parseProfile(std::string_view text, const std::string& name, Profile& profile,
                  std::vector<std::string>& errorsOut) {
    // Must outlive every check below: the channels read and the off-grid times hold pointers into
    // this tree.
    toml::table root;
    try {
        root = toml::parse(text, name);
    } catch (const toml::parse_error& e) {
        Refusals syntax(name);
        // A text that does not parse has no tree to check, so its syntax error is the only refusal
        // told.
        syntax.add(static_cast<int>(e.source().begin.line),
                   static_cast<int>(e.source().begin.column), tomlErrorText(e.description()));
        errorsOut = syntax.lines();
        return false;
    }
    Errors errors(name);
    Profile p;
    checkKeys(root, {"range", "step_khz", "two_banks", "settings", "channel", "raw"}, errors);
    bool rangeOk = true;
    bool stepOk = true;
    // The order matters: the step is judged by the range, and the channels and raw bytes by
    // two_banks.
    readRange(root, p, rangeOk, errors);
    readStep(root, p, rangeOk, stepOk, errors);
    readBool(root, "two_banks", p.twoBanks, errors);
    std::vector<OffGridTime> offGrid;
    readSettings(root, p, errors, offGrid);

    std::vector<ReadChannel> read;
    if (const toml::node* n = root.get("channel")) {
        const toml::array* channels = n->as_array();
        if (channels == nullptr) {
            errors.add(n, root, "channel", expected("[[channel]] tables", *n));
        } else {
            for (const toml::node& c : *channels) {
                if (const toml::table* t = c.as_table()) {
                    readChannel(*t, p, read, errors);
                } else {
                    errors.add(&c, root, "channel", expected("[[channel]] tables", c));
                }
            }
        }
    }
    // Sorts read in place; the copy into p.channels at the end depends on it.
    checkChannels(read, p, rangeOk && stepOk, errors);
    // Has to come before the off-grid times are settled, because they are judged by the bytes it
    // puts in p.raw.
    readRaw(root, p, errors);
    // An off-grid time is what an export writes for a byte no editor makes, beside that byte.
    for (const OffGridTime& o : offGrid) {
        // A time of 25 tenths stands if its byte is given and reads as 25; with no byte, or one
        // that reads as 24, it is refused. A time with no entry in OFF_GRID_READINGS, such as
        // save_on_time_ms, is refused whatever [raw] holds.
        if (!readingOfRawByte(p, o.time))
            errors.add(o.node, root, o.key, o.refusal + rawReadingText(p, o));
    }
    if (!errors.empty()) {
        errorsOut = errors.sorted();
        return false;
    }
    // Reached only with no refusal, so each slot occurs once and the channels go in ascending.
    for (const ReadChannel& r : read) p.channels.push_back(r.channel);
    profile = std::move(p);
    return true;
}

}  // namespace files
