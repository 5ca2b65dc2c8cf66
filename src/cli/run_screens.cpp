// The full-screen program: the terminal, the writer link (the port or the image file,
// traced on request), the backups, the image --load names, and the main menu, until END.
#include "cli/run_screens.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/image_argument.h"
#include "cli/say.h"
#include "menu/main_menu.h"
#include "cli/output.h"
#include "cli/writer_connection.h"
#include "platform/console.h"
#include "platform/image_backup.h"
#include "platform/pauses.h"
#include "platform/printable_name.h"
#include "platform/signal_backup.h"
#include "platform/terminal.h"
#include "platform/writer_link.h"
#include "program/program.h"
#include "program/unsent_image.h"

namespace cli {

namespace {

// END with changes that were never sent: kept, and said once the terminal is back. False
// when they could not be kept: work is lost, and the shell must hear of it.
bool keepUnsentImage(const program::ProgramState& state, platform::ImageBackup& backups) {
    if (!program::hasUnsentChanges(state)) return true;
    platform::BackupPath saved{};
    const platform::Status kept =
        backups.save(platform::BackupKind::UNSENT, program::imageToKeep(state), saved);
    if (kept.ok) {
        std::fprintf(stderr, "%s%s\n", platform::UNSENT_KEPT,
                     platform::PrintableName(saved.data()).c_str());
    } else {
        std::fprintf(stderr, "%s%s\n", platform::UNSENT_NOT_KEPT, kept.reason.data());
    }
    return kept.ok;
}

}  // namespace

platform::BackupFolder backupFolderFor(const std::string& backupDir) {
    if (!backupDir.empty()) return platform::namedBackupFolder(backupDir.c_str());
    return platform::defaultBackupFolder(platform::userEnvironment());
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
    // DATA TRANSFER replaces the image-file writer's FILE: refused now, not after the work.
    const std::string port = options.imageFile.empty() ? options.port : "";
    // The image-file writer's FILE is read by DATA READ and written by DATA TRANSFER: for
    // the trace, another output, which may be one file with it before either is made.
    if (!outputAllowed(options.traceFile, {screen.loadFile}, stderr, platform::OutputUse::APPENDED,
                       port, screen.backupDir, {options.imageFile}) ||
        !outputAllowed(options.imageFile, {screen.loadFile}, stderr,
                       platform::OutputUse::WRITER_IMAGE, "", screen.backupDir))
        return STATUS_PORT_OR_FILE;
    platform::SystemBackupClock backupClock;
    platform::FolderBackup backups(backupFolderFor(screen.backupDir), backupClock);
    platform::Console console;
    platform::Terminal terminal(console);
    platform::TimedPauses screenPauses(terminal, platform::NOMINAL_SHORT_PAUSE_MICROS);
    platform::TimedPauses linkPauses(terminal, options.paceMicros);
    WriterConnection writer(options);
    const platform::Status traced = writer.startTrace();
    if (!traced.ok) {
        say(stderr, traced.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    const platform::Status started = terminal.start();
    if (!started.ok) {
        say(stderr, started.reason.data());
        return STATUS_PORT_OR_FILE;
    }
    // Between keys the image is made ready for a signal that ends the program to keep.
    program::UnsentWatch keys(terminal, state, backupClock);
    if (!screen.noBackup) platform::setSignalBackupFolder(backups.folder());
    program::Program program{state,
                             console,
                             keys,
                             terminal,
                             screenPauses,
                             linkPauses,
                             writer.link(),
                             options.readTimeoutSeconds,
                             screen.noBackup ? nullptr : &backups};
    int status = STATUS_OK;
    try {
        status = menu::runMainMenu(program, screen.loadFile.empty() ? nullptr : &loaded);
    } catch (const platform::LeaveAsked&) {
        // Asked for at the message for a larger terminal, from any screen: END's way out.
        writer.link().close();
    }
    platform::releaseUnsentImage();
    terminal.stop(true);
    // Shown now, on the terminal given back: the screens have no place for it.
    const bool kept = screen.noBackup || keepUnsentImage(state, backups);
    writer.reportTraceFailure(stderr);
    return status == STATUS_OK && !kept ? STATUS_PORT_OR_FILE : status;
}

}  // namespace cli
