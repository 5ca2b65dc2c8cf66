// The forms of the link commands: send, receive, verify and batch.
#include "cli/command_forms.h"

#include <string>

namespace cli {

namespace {

// Describes the four commands that work with a writer, building shared options once so their
// names, limits and help agree. passesOption, quietOption and waitOption each tie an option to an
// int or bool of the command's own values; addReadOptions joins the last two with the link options
// for receive and verify. The forms get their link options from addLinkOptions, whose PACE and
// READ_TIMEOUT flags choose the timing options. The options point into the FormValues given, which
// must outlive the form, and chosen hands the parsed values on unchanged.
constexpr long MIN_WAIT = 1;
// A day in seconds. The limits here are compared as long but the values are stored in int, so a
// raised limit must still fit an int.
constexpr long MAX_WAIT = 86400;
constexpr long MIN_PASSES = 1;
constexpr long MAX_PASSES = 1000;
constexpr long MIN_CHIPS = 1;
constexpr long MAX_CHIPS = 100000;

constexpr StatusMeaning DAMAGED_OR_SHORT = {
    STATUS_INCOMPLETE,
    "the writer stopped part-way, what it sent makes no image, or\n"
    "bytes damaged on the line left no clean pass of a bank in use"};
constexpr StatusMeaning SEND_STATUSES[] = {
    {STATUS_OK, "every pass sent"},
    NO_WRITER,
    {STATUS_PORT_OR_FILE,
     "the image, the port, the image-file writer or the trace\n"
     "could not be used"},
    NOT_AN_IMAGE,
    INTERRUPTED,
};
constexpr StatusMeaning RECEIVE_STATUSES[] = {
    {STATUS_OK, "OUT written"},
    NO_WRITER,
    {STATUS_PORT_OR_FILE,
     "the port, the image-file writer, OUT or the trace could not\n"
     "be used"},
    {STATUS_NO_ANSWER, "the writer sent nothing within --wait"},
    DAMAGED_OR_SHORT,
    NOT_AN_IMAGE,
    INTERRUPTED,
};
// Words its own STATUS_NOT_AN_IMAGE row, since either of two images can be the one at fault: the
// file's or the writer's.
constexpr StatusMeaning VERIFY_STATUSES[] = {
    {STATUS_OK, "the writer holds the image"},
    {STATUS_DIFFERENT, "the writer holds another image (the differences on stdout)"},
    NO_WRITER,
    {STATUS_PORT_OR_FILE,
     "the image, the port, the image-file writer, the trace or\n"
     "standard output could not be used"},
    {STATUS_NO_ANSWER, "the writer sent nothing within --wait"},
    DAMAGED_OR_SHORT,
    {STATUS_NOT_AN_IMAGE,
     "the file or the writer's has no image mark or no frequency\n"
     "range the program knows"},
    INTERRUPTED,
};

// The same q ends with different statuses: after 7 good chips it is STATUS_DIFFERENT under --count
// 10, but STATUS_OK without --count, where no number was asked for.
constexpr StatusMeaning BATCH_STATUSES[] = {
    {STATUS_OK,
     "--count good chips made; without --count, q or the end of\n"
     "the input ended it"},
    {STATUS_DIFFERENT, "q or the end of the input came before --count good chips"},
    NO_WRITER,
    {STATUS_PORT_OR_FILE,
     "the image, the port, the image-file writer, the log or the\n"
     "trace could not be used"},
    NOT_AN_IMAGE,
    {STATUS_INTERRUPTED, "Ctrl-C (SIGTERM 143, SIGHUP 129): tally said, port put back"},
};

// The limits go into both the help and the check, so the two cannot part. The last argument is the
// unit in the message: 0 is answered with "'0' is not a whole number of passes from 1 to 1000".
OptionDefinition passesOption(int& passes) {
    return numberOption("--passes", passes, "N",
                        "send N passes, " + std::to_string(MIN_PASSES) + " to " +
                            std::to_string(MAX_PASSES) +
                            " (default: until each\nbank in use has gone out twice)",
                        MIN_PASSES, MAX_PASSES, "passes");
}

OptionDefinition quietOption(bool& quiet) {
    return flagOption("--quiet", quiet, "no progress on standard error");
}

// The default is only printed here. CLI11 leaves waitSeconds alone when --wait is absent, so its
// initial value is what counts and has to equal DEFAULT_WAIT_SECONDS.
OptionDefinition waitOption(int& waitSeconds) {
    return numberOption("--wait", waitSeconds, "SECONDS",
                        "the longest wait for the writer's first byte,\n" +
                            std::to_string(MIN_WAIT) + " to " + std::to_string(MAX_WAIT) +
                            " (default " + std::to_string(DEFAULT_WAIT_SECONDS) + ")",
                        MIN_WAIT, MAX_WAIT, "seconds");
}

// receive and verify: what they read into first, then the same options. Reading sends
// nothing, so there is nothing to pace.
template <typename Options>
void addReadOptions(FormDefinition& f, const OptionDefinition& first, Options& o) {
    f.options.push_back(first);
    addLinkOptions(f, o.link, READ_TIMEOUT);
    // --pace is not defined for these commands, so CLI11 reports it as a leftover argument.
    // fromException then finds it in refuses, also when written --pace=5, and gives this reason in
    // place of "unknown option".
    f.refuses.emplace_back("--pace", "it sends nothing (--pace paces send and DATA TRANSFER)");
    f.options.push_back(waitOption(o.waitSeconds));
    f.options.push_back(quietOption(o.quiet));
}

}  // namespace

FormDefinition sendForm(FormValues& v) {
    FormDefinition f = form("send", "send an image file to the ROM writer");
    f.usage =
        "usage: romwriter send IMAGE [--port DEVICE | --image FILE] [--passes N]\n"
        "                      [--pace MICROSECONDS] [--trace FILE] [--quiet]\n";
    f.statuses = SEND_STATUSES;
    f.options.push_back(positional("IMAGE", v.send.image, "the image file to send"));
    // PACE alone: send writes to the link and reads no image back, so it offers no --read-timeout.
    addLinkOptions(f, v.send.link, PACE);
    f.options.push_back(passesOption(v.send.passes));
    f.options.push_back(quietOption(v.send.quiet));
    f.chosen = [](FormValues& values) { return accepted(values.send); };
    return f;
}

FormDefinition receiveForm(FormValues& v) {
    FormDefinition f = form("receive", "read an image from the ROM writer into a file");
    f.usage =
        "usage: romwriter receive -o OUT [--port DEVICE | --image FILE] [--wait SECONDS]\n"
        "                         [--read-timeout SECONDS] [--trace FILE] [--quiet]\n";
    f.statuses = RECEIVE_STATUSES;
    OptionDefinition out = nameOption("-o", v.receive.out, "OUT", "the image file to write");
    // Set before addReadOptions copies the option into the form.
    out.required = true;
    addReadOptions(f, out, v.receive);
    f.chosen = [](FormValues& values) { return accepted(values.receive); };
    return f;
}

FormDefinition verifyForm(FormValues& v) {
    FormDefinition f = form("verify", "read the writer's image and compare it with a file");
    f.usage =
        "usage: romwriter verify IMAGE [--port DEVICE | --image FILE] [--wait SECONDS]\n"
        "                        [--read-timeout SECONDS] [--trace FILE] [--quiet]\n";
    f.statuses = VERIFY_STATUSES;
    addReadOptions(f, positional("IMAGE", v.verify.image, "the image file to compare with"),
                   v.verify);
    f.chosen = [](FormValues& values) { return accepted(values.verify); };
    return f;
}

FormDefinition batchForm(FormValues& v) {
    FormDefinition f = form("batch", "write one image to chip after chip, with a log");
    f.usage =
        "usage: romwriter batch IMAGE [--count N] [--verify] [--log FILE]\n"
        "                       [--port DEVICE | --image FILE] [--passes N]\n"
        "                       [--pace MICROSECONDS] [--wait SECONDS]\n"
        "                       [--read-timeout SECONDS] [--trace FILE] [--quiet]\n";
    f.statuses = BATCH_STATUSES;
    // A reference, because the options added below keep pointers to these fields; a copy would
    // leave them pointing at a local gone when the form is returned.
    BatchOptions& o = v.batch;
    f.options.push_back(positional("IMAGE", o.image, "the image file to write to each chip"));
    f.options.push_back(numberOption("--count", o.count, "N",
                                     "stop after N good chips, " + std::to_string(MIN_CHIPS) +
                                         " to " + std::to_string(MAX_CHIPS) +
                                         " (default:\nuntil q or the end of the input)",
                                     MIN_CHIPS, MAX_CHIPS, "chips"));
    f.options.push_back(
        flagOption("--verify", o.verify, "have the writer read each chip back and compare"));
    f.options.push_back(
        nameOption("--log", o.log, "FILE", "add a CSV row for each chip's result to FILE"));
    // Both flags: batch sends like send and, with --verify, has each chip read back.
    addLinkOptions(f, o.link, PACE | READ_TIMEOUT);
    f.options.push_back(passesOption(o.passes));
    f.options.push_back(waitOption(o.waitSeconds));
    f.options.push_back(quietOption(o.quiet));
    f.chosen = [](FormValues& values) { return accepted(values.batch); };
    return f;
}

}  // namespace cli
