#!/usr/bin/env bash
# Makes docs/channel-sheet.png, the picture of the channel sheet the README shows: a
# sample two-bank V image of 36 channels (repeaters, simplex, receive-only weather
# channels), its sheet, and a screenshot of the sheet in headless Chromium.
# Usage: docs/make-sheet-picture.sh [ROMWRITER]   (default: build/romwriter)
# Needs Debian's chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
romwriter=$(realpath "${1:-build/romwriter}")
docs=$PWD/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CH NO. 1..36: Rx FREQ, Tx FREQ ("none": receive only), Rx TONE, Tx TONE ("none": no tone).
channels=(
    "151.6250 151.6250 none 100.0"   "151.9550 151.9550 none 100.0"
    "154.5700 154.5700 67.0 67.0"    "154.6000 154.6000 67.0 67.0"
    "152.8700 158.3100 131.8 131.8"  "152.9000 158.3400 131.8 131.8"
    "153.0500 158.8700 146.2 146.2"  "155.1600 155.1600 none none"
    "155.3400 155.3400 none none"    "155.4750 155.4750 none none"
    "159.4800 159.4800 none 123.0"   "146.5200 146.5200 none none"
    "146.9400 146.3400 none 88.5"    "147.1200 147.7200 100.0 100.0"
    "147.3000 147.9000 none 103.5"   "145.2900 144.6900 none 110.9"
    "146.6100 146.0100 none 123.0"   "146.7600 146.1600 none 127.3"
    "162.4000 none none none"        "162.4250 none none none"
    "162.4500 none none none"        "162.4750 none none none"
    "162.5000 none none none"        "162.5250 none none none"
    "162.5500 none none none"        "154.2800 154.2800 none 156.7"
    "154.2650 154.2650 none 156.7"   "154.2950 154.2950 none 156.7"
    "155.7525 155.7525 156.7 156.7"  "151.1375 151.1375 none none"
    "151.1675 159.1675 192.8 192.8"  "153.7400 159.1200 203.5 203.5"
    "158.9850 158.9850 none 210.7"   "159.0000 159.0000 none 218.1"
    "152.0075 157.2600 none none"    "158.7000 158.7000 250.3 250.3"
)
value() { [ "$1" = none ] && echo '"none"' || echo "$1"; }
{
    cat <<'TOML'
range = "V"
step_khz = 2.5
two_banks = true

[settings]
battery_save = true
save_on_time_ms = 800
save_off_time_ms = 200
resume_time_s = 6
tx_time_min = 3.0
tx_inh_time_s = 10
scan_resume_s = 2.4
scan_speed_ms = 50
dw_pause = "BUSYCH"
pri_delay_s = 5.0
no_tone_delay_ms = 200
auto_reset_s = 10
TOML
    for i in "${!channels[@]}"; do
        read -r rx tx rxtone txtone <<<"${channels[$i]}"
        printf '\n[[channel]]\nch_no = %d\nrx_mhz = %s\ntx_mhz = %s\n' $((i + 1)) "$rx" "$(value "$tx")"
        printf 'rx_tone_hz = %s\ntx_tone_hz = %s\n' "$(value "$rxtone")" "$(value "$txtone")"
        [ "$tx" = none ] || printf 'timer = true\n'
        [ $((i + 1)) = 13 ] && printf 'priority = true\n'
        [ "$rxtone" = none ] || printf 'ctcss = true\n'
    done
} >"$work/fleet.toml"
# The same picture from every run: the file named as it stands beside the sheet, and a
# fixed time for when it was made, in UTC.
cd "$work"
"$romwriter" import fleet.toml -o fleet.rom --quiet
touch -d '2026-12-22 10:15:00 UTC' fleet.rom
TZ=UTC0 "$romwriter" export fleet.rom --format sheet --title "Valley Fleet: radio set-up" \
    -o fleet.html

no_sandbox=()
[ "$(id -u)" = 0 ] && no_sandbox=(--no-sandbox)  # Chromium's sandbox refuses root
chromium --headless --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    "${no_sandbox[@]}" --user-data-dir="$work/profile" --hide-scrollbars \
    --window-size=900,960 --screenshot="$work/sheet.png" "file://$work/fleet.html" 2>/dev/null
cp "$work/sheet.png" "$docs/channel-sheet.png"
echo "$docs/channel-sheet.png"
