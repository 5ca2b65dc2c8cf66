// The backup row of the DATA READ and DATA TRANSFER screens.
#include "link/backup_line.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "link/result_screen.h"
#include "platform/printable_name.h"
#include "program/screen.h"

namespace writerlink {

using namespace platform;

namespace {

constexpr const char* SAVED = "SAVED ";
constexpr const char* NOT_SAVED = "BACKUP NOT SAVED: ";
constexpr const char* CUT = "...";

// prefix and text on one screen row: a long text loses its start, since a path's end
// (the file's name, or the reason after it) is what tells the technician most.
void compose(BackupLine& line, const char* prefix, std::string_view text) {
    const std::size_t room = line.text.size() - 1 - std::strlen(prefix);
    const char* cut = "";
    if (text.size() > room) {
        text.remove_prefix(text.size() - (room - std::strlen(CUT)));
        cut = CUT;
    }
    std::snprintf(line.text.data(), line.text.size(), "%s%s%.*s", prefix, cut,
                  static_cast<int>(text.size()), text.data());
}

}  // namespace

BackupLine saveBackup(program::Program& p, BackupKind kind, const rom::RomImage& image) {
    BackupLine line;
    if (p.backup == nullptr) return line;
    BackupPath saved{};
    const Status status = p.backup->save(kind, image, saved);
    line.failed = !status.ok;
    if (status.ok) {
        compose(line, SAVED, PrintableName(saved.data()).c_str());
    } else {
        compose(line, NOT_SAVED, status.reason.data());
    }
    drawBackupLine(p, line);
    return line;
}

void drawBackupLine(program::Program& p, const BackupLine& line) {
    const std::string_view text = line.text.data();
    if (text.empty()) return;
    Console& con = p.con;
    con.textMode();
    program::useNormalColours(p);
    con.gotoxy(1, BACKUP_ROW);
    con.clearToEol();
    // A backup that failed stands out: the technician should know the image is not kept.
    if (line.failed) program::useHighlightColours(p);
    writeCentred(con, BACKUP_ROW, text);
    program::useNormalColours(p);
}

}  // namespace writerlink
