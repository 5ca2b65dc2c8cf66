// A CSV file split into rows of fields by libcsv, each field with the line and column it
// began at, so the channel-plan and channel-list imports can point at a wrong value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace files {

struct CsvCell {
    std::string text;  // without the spaces and tabs around it
    // As the file holds it between the separators, spaces and all (the quotes of a quoted
    // field taken off): what a reader that compares words exactly, as CHIRP's does, sees.
    std::string written;
    int line = 0;
    int column = 0;  // in characters, counted from 1
};
using CsvRow = std::vector<CsvCell>;

// Where the quoting broke, and how.
struct CsvFault {
    int line = 0;
    int column = 0;
    std::string reason;
};

// The rows of text (a UTF-8 byte-order mark skipped; CRLF or LF line ends), split at the
// comma, the semicolon or the tab, whichever the first line that is not blank holds
// most of (spreadsheets save with a semicolon or a tab where the comma is the decimal
// mark). Blank lines and rows of nothing but empty fields give no row. With a separator
// other than the comma, a number written with a decimal comma ("145,0125") reads as with
// a point. False with the fault when the quoting is broken (rows holds what came before).
bool splitCsvRows(std::string_view text, std::vector<CsvRow>& rows, CsvFault& fault);

// The first header cell that names a column an earlier cell named (any case), or none:
// a column given twice would have one of its values go unread.
const CsvCell* repeatedColumn(const CsvRow& header);
// "'Frequency' is named twice, first at column 3": what a reader says at that cell.
std::string repeatedColumnText(const CsvRow& header, const CsvCell& repeated);

// "1 field where the header has 18": what a reader says of a row of the wrong width.
std::string fieldCountText(std::size_t fields, std::size_t headerFields);

// A cell's words compared as a spreadsheet user means them: in any case.
bool sameText(std::string_view a, std::string_view b);
// A plain non-negative decimal number; from_chars would also take "inf" and "nan".
bool parseNumber(std::string_view v, double& x);

}  // namespace files
