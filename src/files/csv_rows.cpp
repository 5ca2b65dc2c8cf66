// libcsv fed one byte at a time, so that every field knows where it began, at the
// separator the file's first line shows.
#include "files/csv_rows.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/printable_name.h"

namespace files {

namespace {

struct Position {
    int line = 1;
    int column = 1;
};

// What libcsv's callbacks build: the rows, each field with where it began.
struct Splitter {
    std::string_view text;
    std::size_t at = 0;  // the byte libcsv is given
    std::vector<CsvRow> rows;
    CsvRow current;
    Position fieldStart;
    std::size_t fieldStartByte = 0;
    bool startPending = true;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// libcsv drops the spaces around an unquoted field, so the field as written is taken from
// the text itself; a quoted one is libcsv's, its quotes and doubled quotes undone.
std::string writtenField(const Splitter& s, std::string_view parsed) {
    if (s.startPending) return "";  // the row ended before the field began: it is empty
    const std::string_view raw = s.text.substr(s.fieldStartByte, s.at - s.fieldStartByte);
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') return std::string(parsed);
    return std::string(raw);
}

void onField(void* text, std::size_t length, void* data) {
    auto& s = *static_cast<Splitter*>(data);
    CsvCell cell;
    if (text != nullptr) cell.text.assign(static_cast<const char*>(text), length);
    cell.written = writtenField(s, cell.text);
    cell.line = s.fieldStart.line;
    cell.column = s.fieldStart.column;
    s.current.push_back(std::move(cell));
    s.startPending = true;
}

void onRowEnd(int, void* data) {
    auto& s = *static_cast<Splitter*>(data);
    s.rows.push_back(std::move(s.current));
    s.current.clear();
    s.startPending = true;
}

constexpr std::string_view BOM = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && isBlank(v.front())) v.remove_prefix(1);
    while (!v.empty() && isBlank(v.back())) v.remove_suffix(1);
    return v;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// "145,0125", ",5", "12,": digits around one comma, as a decimal-comma locale writes a number.
bool isDecimalCommaNumber(std::string_view v) {
    const std::size_t comma = v.find(',');
    if (comma == std::string_view::npos || v.size() < 2) return false;
    for (std::size_t k = 0; k < v.size(); ++k) {
        if (k != comma && !isDigit(v[k])) return false;
    }
    return true;
}

bool isEmptyRow(const CsvRow& row) {
    for (const CsvCell& cell : row) {
        if (!cell.text.empty()) return false;
    }
    return true;
}

// The separator the first line that is not blank holds most of, outside quotes; the comma
// when it holds none.
char separatorOf(std::string_view text) {
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    bool blank = true;
    for (const char c : text) {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '\n') {
            if (!blank) break;
            tabs = 0;  // a blank line holds no separator, only spaces and tabs
            continue;
        }
        if (c != ' ' && c != '\t' && c != '\r') blank = false;
        if (quoted) continue;
        commas += c == ',' ? 1 : 0;
        semicolons += c == ';' ? 1 : 0;
        tabs += c == '\t' ? 1 : 0;
    }
    if (semicolons > commas && semicolons >= tabs) return ';';
    if (tabs > commas && tabs > semicolons) return '\t';
    return ',';
}

}  // namespace

bool splitCsvRows(std::string_view text, std::vector<CsvRow>& rows, CsvFault& fault) {
    if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());
    const char separator = separatorOf(text);
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        fault = {1, 1, "out of memory"};
        return false;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    Splitter s;
    s.text = text;
    Position at;
    bool ok = true;
    for (const char c : text) {
        if (s.startPending && c != '\r' && c != '\n') {
            s.fieldStart = at;
            s.fieldStartByte = s.at;
            s.startPending = false;
        }
        if (csv_parse(&parser, &c, 1, onField, onRowEnd, &s) != 1) {
            fault = {at.line, at.column,
                     csv_error(&parser) == CSV_EPARSE
                         ? "a quote inside a field that is not quoted, or after its closing quote"
                         : csv_strerror(csv_error(&parser))};
            ok = false;
            break;
        }
        if (c == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
            ++at.column;  // UTF-8 continuation bytes are part of the character before
        }
        ++s.at;
    }
    if (ok && csv_fini(&parser, onField, onRowEnd, &s) != 0) {
        fault = {at.line, at.column, "a quoted field is not closed"};
        ok = false;
    }
    csv_free(&parser);
    for (CsvRow& r : s.rows) {
        for (CsvCell& cell : r) {
            cell.text = std::string(trimmed(cell.text));
            if (separator != ',' && isDecimalCommaNumber(cell.text)) {
                cell.text[cell.text.find(',')] = '.';
            }
        }
    }
    // A line of spaces is one empty field, and a spreadsheet writes an empty row as
    // separators alone: neither is a row.
    std::erase_if(s.rows, isEmptyRow);
    rows = std::move(s.rows);
    return ok;
}

const CsvCell* repeatedColumn(const CsvRow& header) {
    for (auto at = header.begin(); at != header.end(); ++at) {
        if (at->text.empty()) continue;
        const auto same = [&](const CsvCell& c) { return sameText(c.text, at->text); };
        if (std::any_of(header.begin(), at, same)) return &*at;
    }
    return nullptr;
}

std::string repeatedColumnText(const CsvRow& header, const CsvCell& repeated) {
    const auto first = std::find_if(header.begin(), header.end(), [&](const CsvCell& c) {
        return sameText(c.text, repeated.text);
    });
    return "the header names '" + std::string(platform::PrintableName(repeated.text).c_str()) +
           "' twice, first at column " + std::to_string(first->column);
}

std::string fieldCountText(std::size_t fields, std::size_t headerFields) {
    return std::to_string(fields) + (fields == 1 ? " field" : " fields") +
           " where the header has " + std::to_string(headerFields);
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool parseNumber(std::string_view v, double& x) {
    if (v.empty() || v.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), x, std::chars_format::fixed);
    return r.ec == std::errc{} && r.ptr == v.data() + v.size() && std::isfinite(x);
}

}  // namespace files
