// The full-screen program: the terminal, the writer link (the port or the image file,
// traced on request), the backups, the image --load names, and the main menu, until END.
#include "app/run_screens.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/exit_status.h"
#include "app/image_argument.h"
#include "app/main_menu.h"
#include "platform/console.h"
#include "platform/image_backup.h"
#include "platform/image_file_link.h"
#include "platform/pauses.h"
#include "platform/serial_port.h"
#include "platform/terminal.h"
#include "platform/trace_link.h"
#include "platform/writer_link.h"
#include "program/program.h"

namespace app {

platform::BackupFolder backupFolderFor(const ScreenOptions& options) {
    if (!options.backupDir.empty()) return platform::namedBackupFolder(options.backupDir.c_str());
    return platform::defaultBackupFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

int runScreens(const ScreenOptions& screen) {
    const LinkOptions& options = screen.link;
    static program::ProgramState state;  // one for the run, never on the stack
    // Refused before the terminal is taken, so the reason stands on a plain terminal.
    static rom::RomImage loaded;
    if (!screen.loadFile.empty()) {
        const int status = readImageArgument(screen.loadFile.c_str(), loaded, stderr);
        if (status != STATUS_OK) return status;
    }
    platform::SystemBackupClock backupClock;
    platform::FolderBackup backups(backupFolderFor(screen), backupClock);
    platform::Console console;
    platform::Terminal terminal(console);
    platform::TimedPauses screenPauses(terminal, platform::NOMINAL_SHORT_PAUSE_MICROS);
    platform::TimedPauses linkPauses(terminal, options.paceMicros);
    platform::SerialPort port(options.port.c_str());
    platform::ImageFileLink imageFile(options.imageFile);
    platform::WriterLink& writer = options.imageFile.empty()
                                       ? static_cast<platform::WriterLink&>(port)
                                       : static_cast<platform::WriterLink&>(imageFile);
    platform::SystemTraceClock clock;
    const std::string& label = options.imageFile.empty() ? options.port : options.imageFile;
    platform::TraceLink trace(writer, label.c_str(), clock);
    if (!options.traceFile.empty()) {
        const platform::Status opened = trace.openTrace(options.traceFile.c_str());
        if (!opened.ok) {
            std::fprintf(stderr, "romwriter: %s\n", opened.reason.data());
            return STATUS_PORT_OR_FILE;
        }
    }
    platform::WriterLink& link = options.traceFile.empty() ? writer : trace;
    const platform::Status started = terminal.start();
    if (!started.ok) {
        std::fprintf(stderr, "romwriter: %s\n", started.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    program::Program program{state,
                             console,
                             terminal,
                             terminal,
                             screenPauses,
                             linkPauses,
                             link,
                             options.readTimeoutSeconds,
                             screen.noBackup ? nullptr : &backups};
    const int status = runMainMenu(program, screen.loadFile.empty() ? nullptr : &loaded);
    terminal.stop(true);
    // Shown now, on the terminal given back: the screens have no place for it.
    if (trace.traceFailure()[0] != '\0')
        std::fprintf(stderr, "romwriter: %s\n", trace.traceFailure());
    return status;
}

// What --help, --version and --list-ports print is their whole result: a full disk or a
// closed pipe must not pass for success.
int outputWritten() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    const int error = errno;
    std::fprintf(stderr, "romwriter: cannot write to standard output: %s\n",
                 std::strerror(error != 0 ? error : EIO));
    return STATUS_PORT_OR_FILE;
}

}  // namespace app
