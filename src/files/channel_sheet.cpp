// The channel sheet's page. Everything it needs is inline (no script, no font, no picture
// from elsewhere), so it prints the same on a bench with no network. The print style fits
// 36 channels and the settings on one portrait page of either paper size: no @page size,
// so the printer's paper is used.
#include "files/channel_sheet.h"

#include <time.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/channel_list.h"
#include "files/image_listing.h"
#include "platform/image_file.h"
#include "platform/printable_name.h"
#include "program/program_state.h"
#include "rom/sha256.h"

namespace files {

namespace {

// HTML forbids the noncharacters U+FDD0..U+FDEF and U+xFFFE, U+xFFFF in a page.
bool isNoncharacter(std::string_view sequence) {
    std::uint32_t code = 0;
    const auto lead = static_cast<std::uint8_t>(sequence[0]);
    if (sequence.size() == 3)
        code = lead & 0x0Fu;
    else if (sequence.size() == 4)
        code = lead & 0x07u;
    else
        return false;
    for (std::size_t i = 1; i < sequence.size(); ++i)
        code = (code << 6) | (static_cast<std::uint8_t>(sequence[i]) & 0x3Fu);
    return (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFEu) == 0xFFFEu;
}

// Text from outside as a page's text or attribute value: the markup characters as
// references, and what a page may not hold as \xHH, byte by byte.
void appendEscaped(std::string& html, std::string_view text) {
    constexpr const char* HEX = "0123456789abcdef";
    while (!text.empty()) {
        std::size_t length = platform::printableLength(text);
        if (length > 1 && isNoncharacter(text.substr(0, length))) length = 0;
        if (length == 0) {
            const auto byte = static_cast<std::uint8_t>(text[0]);
            html += "\\x";
            html += HEX[byte >> 4];
            html += HEX[byte & 0x0Fu];
            text.remove_prefix(1);
            continue;
        }
        switch (text[0]) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            default:
                html.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
}

std::string escaped(std::string_view text) {
    std::string html;
    appendEscaped(html, text);
    return html;
}

// The file's time in local time, for a person and for the datetime attribute; both empty
// when the time has no date.
struct MadeTexts {
    std::string shown, machine;
};
MadeTexts madeTexts(std::time_t modified) {
    struct tm local {};
    if (::localtime_r(&modified, &local) == nullptr) return {};
    std::array<char, 64> shown{};
    std::array<char, 64> machine{};
    if (std::strftime(shown.data(), shown.size(), "%Y-%m-%d %H:%M:%S %z", &local) == 0 ||
        std::strftime(machine.data(), machine.size(), "%Y-%m-%dT%H:%M:%S%z", &local) == 0)
        return {};
    return {shown.data(), machine.data()};
}

// Dark lines and text only: a browser leaves backgrounds out of a print by default, and a
// monochrome laser printer turns grey hairlines into nothing. The header row repeats on
// every page should a long title push the table onto a second one.
constexpr std::string_view STYLE = R"(@page { margin: 10mm; }
* { box-sizing: border-box; }
html { color: #000; background: #fff; }
body { margin: 0 auto; max-width: 62rem; padding: 12px;
  font: 10pt/1.25 "DejaVu Sans", "Liberation Sans", Arial, Helvetica, sans-serif; }
h1 { font-size: 16pt; line-height: 1.2; margin: 0 0 2px; overflow-wrap: anywhere; }
h2, caption { font-size: 11pt; font-weight: bold; margin: 6px 0 2px; text-align: left; }
caption { margin: 0; padding: 6px 0 2px; }
dl, dd { margin: 0; }
dt { font-weight: bold; white-space: nowrap; }
.source { display: flex; flex-wrap: wrap; column-gap: 18px; }
.source div { display: flex; gap: 6px; min-width: 0; }
.source dd { overflow-wrap: anywhere; }
.digest { font-size: 9pt; font-family: "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace; }
.settings { display: grid; grid-template-columns: repeat(auto-fill, minmax(16em, 1fr));
  column-gap: 18px; }
.settings div { display: flex; justify-content: space-between; gap: 8px;
  border-bottom: 0.75pt solid #000; padding: 1px 0; break-inside: avoid; }
.settings dd { text-align: right; overflow-wrap: anywhere; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; width: 100%; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
th, td { border: 0.75pt solid #000; padding: 1px 4px; }
thead th { font-size: 8pt; line-height: 1.1; vertical-align: bottom; }
tbody th, td { line-height: 15px; white-space: nowrap; text-align: right;
  font-variant-numeric: tabular-nums; }
tbody th { font-size: 11pt; }
td.mark { text-align: left; font-weight: bold; }
tr.rx-only td.tx, tr.split td.tx { font-weight: bold; }
thead th:first-child, tbody th { border-right-width: 1.5pt; }
/* CH NO. stays in view while a narrow screen scrolls the table sideways. */
tbody th { position: sticky; left: 0; background: #fff; }
.legend { font-size: 8.5pt; line-height: 1.2; margin: 3px 0 0; }
@media print {
  body { max-width: none; padding: 0; }
  .scroll { overflow: visible; }
}
)";

constexpr std::size_t TX_FREQ_COLUMN = 3;
static_assert(std::string_view(CHANNEL_COLUMNS[TX_FREQ_COLUMN]) == "Tx FREQ");

// The marks of a channel that is not simplex, and what they mean.
constexpr std::string_view RX_ONLY = "Rx only";
constexpr std::string_view SPLIT = "Tx &#8800; Rx";
constexpr std::string_view LEGEND =
    "Frequencies in MHz, tones in Hz. <b>Rx only</b>: no Tx FREQ, the channel never "
    "transmits. <b>Tx &#8800; Rx</b>: it transmits on another frequency than it receives. "
    "Both have their Tx FREQ in bold.";

// <tag class="...">content</tag>, the content already HTML.
void appendElement(std::string& html, std::string_view tag, std::string_view content,
                   std::string_view elementClass = "") {
    html += '<';
    html += tag;
    if (!elementClass.empty()) {
        html += " class=\"";
        html += elementClass;
        html += '"';
    }
    html += '>';
    html += content;
    html += "</";
    html += tag;
    html += '>';
}

void appendPair(std::string& html, std::string_view name, std::string_view valueHtml,
                std::string_view valueClass = "") {
    html += "<div>";
    appendElement(html, "dt", name);
    appendElement(html, "dd", valueHtml, valueClass);
    html += "</div>\n";
}

void appendSource(std::string& html, const rom::RomImage& image, const SheetSource& source) {
    const platform::ImageFileBytes bytes = platform::imageFileBytes(image);
    const MadeTexts made = madeTexts(source.modified);
    html += "<dl class=\"source\">\n";
    appendPair(html, "Image file", escaped(source.fileName));
    appendPair(html, "SHA-256", rom::sha256Hex(rom::sha256(bytes)), "digest");
    appendPair(html, "Made",
               made.shown.empty()
                   ? std::string("unknown")
                   : "<time datetime=\"" + made.machine + "\">" + made.shown + "</time>");
    html += "</dl>\n";
}

// The main menu's lines from FREQ RANGE to AUTO RESET, then the transmit times and the
// priority channel as the dump shows them, and last whether bank 1 is in use.
constexpr std::array<int, 4> ORDERS_AFTER_THE_MENU = {
    settingOrder(ListedSetting::TX_TIME), settingOrder(ListedSetting::TX_INHIBIT_TIME),
    settingOrder(ListedSetting::PRIORITY_CHANNEL), ORDER_BANK_1};

void appendSettings(std::string& html, const rom::RomImage& image) {
    const std::vector<ListedValue> values = listImageValues(image);
    std::vector<const ListedValue*> shown;
    for (const ListedValue& v : values) {
        if (v.order >= program::ITEM_FREQ_RANGE && v.order <= program::ITEM_AUTO_RESET)
            shown.push_back(&v);
    }
    for (const int order : ORDERS_AFTER_THE_MENU) {
        for (const ListedValue& v : values) {
            if (v.order == order) shown.push_back(&v);
        }
    }
    html += "<h2>Settings</h2>\n<dl class=\"settings\">\n";
    for (const ListedValue* v : shown) appendPair(html, escaped(v->name), escaped(v->value));
    html += "</dl>\n";
}

void appendChannels(std::string& html, const ChannelList& list) {
    std::vector<int> rows;
    for (int slot = 0; slot < rom::SLOT_COUNT; ++slot) {
        if (list.at(slot).held()) rows.push_back(slot);
    }
    if (rows.empty()) {
        html += "<h2>Channels</h2>\n<p>No channels stored.</p>\n";
        return;
    }
    html += "<div class=\"scroll\">\n<table>\n<caption>Channels (";
    html += std::to_string(rows.size());
    html += " stored)</caption>\n<thead><tr><th scope=\"col\">CH NO.</th>";
    for (const char* column : CHANNEL_COLUMNS) {
        html += "<th scope=\"col\">";
        html += column;
        html += "</th>";
    }
    html += "<th scope=\"col\">NOTE</th></tr></thead>\n<tbody>\n";
    for (const int slot : rows) {
        const ListedChannel& c = list.at(slot);
        const rom::ChannelWork& w = c.values;
        const bool receiveOnly = !w.txUndefined && w.txFrequency == 0.0;
        const bool split = !receiveOnly && !w.txUndefined && !w.rxUndefined &&
                           !sameShownFrequency(w.rxFrequency, w.txFrequency);
        html += receiveOnly ? "<tr class=\"rx-only\">" : split ? "<tr class=\"split\">" : "<tr>";
        html += "<th scope=\"row\">" + std::to_string(slot + 1) + "</th>";
        const ChannelFields fields = channelFieldTexts(c);
        for (std::size_t column = 0; column < fields.size(); ++column)
            appendElement(html, "td", fields[column], column == TX_FREQ_COLUMN ? "tx" : "");
        appendElement(html, "td", receiveOnly ? RX_ONLY : split ? SPLIT : "", "mark");
        html += "</tr>\n";
    }
    html += "</tbody>\n</table>\n</div>\n<p class=\"legend\">";
    html += LEGEND;
    html += "</p>\n";
}

}  // namespace

std::string channelSheet(const rom::RomImage& image, const SheetSource& source) {
    std::string html;
    html.reserve(24 * 1024);
    html +=
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"romwriter\">\n<title>";
    const std::string title = escaped(source.title);
    html += title;
    html += "</title>\n<style>\n";
    html += STYLE;
    html += "</style>\n</head>\n<body>\n<header>\n<h1>";
    html += title;
    html += "</h1>\n";
    appendSource(html, image, source);
    html += "</header>\n<main>\n";
    appendSettings(html, image);
    appendChannels(html, channelListOfImage(image));
    html += "</main>\n</body>\n</html>\n";
    return html;
}

}  // namespace files
