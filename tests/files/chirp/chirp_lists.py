#!/usr/bin/env python3
# Only a developer runs this, on a machine with Debian's `chirp` package (CHIRP itself); the
# tests and the README's commands never need it. It writes the CHIRP lists kept beside it
# with CHIRP's own CSV driver (chirp/drivers/generic_csv.py), and reads any list as that
# driver reads it, printing each memory and every warning:
#   python3 tests/files/chirp/chirp_lists.py write tests/files/chirp
#   python3 tests/files/chirp/chirp_lists.py read LIST.csv
import csv
import os
import sys

from chirp import chirp_common
from chirp.drivers import generic_csv


def memory(number, freq, name="", duplex="", offset=600000, tmode="", rtone=88.5,
           ctone=88.5, mode="FM", step=5.0, skip="", comment=""):
    m = chirp_common.Memory(number)
    m.freq, m.name, m.duplex, m.offset = freq, name, duplex, offset
    m.tmode, m.rtone, m.ctone, m.mode = tmode, rtone, ctone, mode
    m.tuning_step, m.skip, m.comment = step, skip, comment
    return m


def save(path, memories):
    radio = generic_csv.CSVRadio(None)
    radio._blank()
    for m in memories:
        radio.set_memory(m)
    radio.save(path)


# CHIRP's lists since 2023 add RxDtcsCode and CrossMode after DtcsPolarity and Power after
# Skip; the CHIRP of Debian 12 writes 18 columns, so the 21-column list is its writer's
# rows with those three put in the places the newer CHIRP puts them.
NEWER_COLUMNS = ["Location", "Name", "Frequency", "Duplex", "Offset", "Tone", "rToneFreq",
                 "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",
                 "TStep", "Skip", "Power", "Comment", "URCALL", "RPT1CALL", "RPT2CALL",
                 "DVCODE"]


def save_newer(path, memories, cross_modes, powers):
    with open(path, "w", newline="") as f:
        writer = csv.writer(f, delimiter=chirp_common.SEPCHAR)
        writer.writerow(NEWER_COLUMNS)
        for m in memories:
            old = dict(zip(chirp_common.Memory.CSV_FORMAT, m.to_csv()))
            old["RxDtcsCode"] = "%03i" % m.rx_dtcs
            old["CrossMode"] = cross_modes.get(m.number, "Tone->Tone")
            old["Power"] = powers.get(m.number, "50W")
            writer.writerow([old[c] for c in NEWER_COLUMNS])


def write(folder):
    # Locations from 0 as CHIRP numbers a new list, NFM, a name and a comment with a comma.
    save(os.path.join(folder, "chirp-18-from-0.csv"), [
        memory(0, 146520000, name="CALL"),
        memory(1, 146940000, name="RPT N", duplex="-", tmode="Tone", rtone=100.0),
        memory(2, 147120000, name="RPT S", duplex="+", tmode="TSQL", ctone=123.0,
               mode="NFM", skip="S", comment="club, south"),
        memory(3, 162550000, name="WX", duplex="off"),
    ])
    # Locations from 1 with gaps, one past bank 0, a receive tone only.
    save_newer(os.path.join(folder, "chirp-21-from-1-gaps.csv"), [
        memory(1, 145500000, name="S20"),
        memory(4, 146940000, name="RPT N", duplex="-", tmode="Tone", rtone=100.0),
        memory(20, 150000000, duplex="split", offset=155500000, tmode="Cross", rtone=88.5,
               ctone=131.8),
    ], cross_modes={20: "->Tone"}, powers={4: "5.0W"})
    # A list CHIRP saved (from 0), then edited by hand into rows CHIRP's own reader drops: fewer
    # fields than the header, no Location, a Location that is no number, a seventh decimal.
    refused = os.path.join(folder, "chirp-refused-rows.csv")
    save(refused, [memory(0, 146520000), memory(1, 146940000, duplex="-")])
    with open(refused, "a", newline="") as f:
        f.write("2,SHORT,147.000000,,0.600000\r\n")
        f.write(",NONE,147.100000,,0.600000,,88.5,88.5,023,NN,FM,5.00,,,,,,\r\n")
        f.write("A,LETTER,147.200000,,0.600000,,88.5,88.5,023,NN,FM,5.00,,,,,,\r\n")
        f.write("5,FINE,146.5250001,,0.600000,,88.5,88.5,023,NN,FM,5.00,,,,,,\r\n")
    # A list CHIRP saved, then each row after its own memories edited by hand in one column to
    # a value CHIRP's reader drops the row for: another case, a space, an empty or unknown
    # value, a tone or DTCS column that holds no value of CHIRP's though the memory uses none.
    values = os.path.join(folder, "chirp-values-refused.csv")
    save(values, [memory(1, 146520000, name="CALL"),
                  memory(2, 146940000, name="RPT N", duplex="-", tmode="Tone", rtone=100.0)])
    with open(values, newline="") as f:
        rows = list(csv.reader(f))
    header, good = rows[0], rows[2]
    edits = [("Duplex", "Off"), ("Duplex", "OFF"), ("Duplex", "Split"), ("Duplex", " -"),
             ("Tone", "tone"), ("Tone", "TONE"), ("Tone", " Tone"), ("Mode", ""),
             ("Mode", "fm"), ("Mode", "FM "), ("cToneFreq", ""), ("rToneFreq", "abc"),
             ("DtcsCode", ""), ("DtcsCode", "xyz"), ("DtcsCode", "999"), ("DtcsPolarity", ""),
             ("DtcsPolarity", "XX"), ("TStep", ""), ("TStep", "abc"), ("Skip", "s"),
             ("Skip", "X"), ("Offset", "abc")]
    with open(values, "a", newline="") as f:
        writer = csv.writer(f, delimiter=chirp_common.SEPCHAR)
        for location, (column, value) in enumerate(edits, start=3):
            edited = list(good)
            edited[0] = str(location)
            edited[header.index(column)] = value
            writer.writerow(edited)


def read(path):
    radio = generic_csv.CSVRadio(None)
    radio._blank()
    # The driver opens with mode "rU", which Python 3.11 no longer has.
    with open(path, newline="") as f:
        radio._load(f)
    warnings = list(radio.errors)
    for m in radio.memories:
        if not m.empty:
            warnings += ["Location %d: %s" % (m.number, w) for w in radio.validate_memory(m)]
            print("Location %d: %s %s %s, Tone %s, rToneFreq %.1f, cToneFreq %.1f, CrossMode %s, "
                  "Mode %s" % (m.number, chirp_common.format_freq(m.freq), m.duplex or "simplex",
                               chirp_common.format_freq(m.offset), m.tmode or "none", m.rtone,
                               m.ctone, m.cross_mode, m.mode))
    print("warnings:", warnings if warnings else "none")


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("write", "read"):
        sys.exit("usage: chirp_lists.py write FOLDER | read LIST.csv")
    write(sys.argv[2]) if sys.argv[1] == "write" else read(sys.argv[2])
