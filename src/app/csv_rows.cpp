// libcsv fed one byte at a time, so that every field knows where it began.
#include "app/csv_rows.h"

#include <csv.h>

namespace app {

namespace {

struct Position {
    int line = 1;
    int column = 1;
};

// What libcsv's callbacks build: the rows, each field with where it began.
struct Splitter {
    std::vector<CsvRow> rows;
    CsvRow current;
    Position fieldStart;
    bool startPending = true;
};

void onField(void* text, std::size_t length, void* data) {
    auto& s = *static_cast<Splitter*>(data);
    CsvCell cell;
    if (text != nullptr) cell.text.assign(static_cast<const char*>(text), length);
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

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}

}  // namespace

bool splitCsvRows(std::string_view text, std::vector<CsvRow>& rows, CsvFault& fault) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        fault = {1, 1, "out of memory"};
        return false;
    }
    Splitter s;
    Position at;
    bool ok = true;
    for (const char c : text) {
        if (s.startPending && c != '\r' && c != '\n') {
            s.fieldStart = at;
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
    }
    if (ok && csv_fini(&parser, onField, onRowEnd, &s) != 0) {
        fault = {at.line, at.column, "a quoted field is not closed"};
        ok = false;
    }
    csv_free(&parser);
    // A line of nothing but spaces comes out as one empty field; it is no row.
    std::erase_if(s.rows,
                  [](const CsvRow& r) { return r.size() == 1 && trimmed(r[0].text).empty(); });
    for (CsvRow& r : s.rows) {
        for (CsvCell& cell : r) cell.text = std::string(trimmed(cell.text));
    }
    rows = std::move(s.rows);
    return ok;
}

}  // namespace app
