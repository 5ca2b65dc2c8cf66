// The full-screen program: the terminal, the writer link (the port or the image file,
// traced on request) and the main menu, until END.
#include <cstdio>
#include <string>

#include "app/commands.h"
#include "app/exit_status.h"
#include "app/main_menu.h"
#include "platform/console.h"
#include "platform/image_file_link.h"
#include "platform/pauses.h"
#include "platform/serial_port.h"
#include "platform/terminal.h"
#include "platform/trace_link.h"
#include "platform/writer_link.h"
#include "program/program.h"

namespace app {

int runScreens(const ScreenOptions& screen) {
    const LinkOptions& options = screen.link;
    static program::ProgramState state;  // one for the run, never on the stack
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
    program::Program program{state,        console,    terminal, terminal,
                             screenPauses, linkPauses, link,     options.readTimeoutSeconds};
    const int status = runMainMenu(program);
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
