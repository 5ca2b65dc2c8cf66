// The forms of the bench's commands: backups and config.
#include "cli/command_forms.h"

#include <string>

namespace cli {

namespace {

// Describes the backups and config commands as data for the parser: each function fills a
// FormDefinition and leaves in chosen the step that turns parsed values into a result. Options
// point into the FormValues passed in, so that object must outlive the form and be the one chosen
// is later called with. Nothing is parsed or run here.
constexpr StatusMeaning BACKUPS_STATUSES[] = {
    {STATUS_OK, "the listing written (also when the folder holds no backups)"},
    {STATUS_USAGE, "a wrong option, or a bad config file"},
    {STATUS_PORT_OR_FILE,
     "the folder could not be read, the listing not written, or\n"
     "--last found no backup that is a whole image"},
};
constexpr StatusMeaning CONFIG_STATUSES[] = {
    {STATUS_OK, "the settings written"},
    {STATUS_USAGE, "a wrong option, or a bad config file"},
    {STATUS_PORT_OR_FILE, "standard output could not be written"},
};

}  // namespace

FormDefinition backupsForm(FormValues& v) {
    FormDefinition f = form("backups", "list the backup folder, oldest first");
    f.usage = "usage: romwriter backups [--last] [--backup-dir DIR]\n";
    f.statuses = BACKUPS_STATUSES;
    f.options.push_back(
        flagOption("--last", v.backups.last, "print only the newest whole image's path"));
    f.options.push_back(nameOption("--backup-dir", v.backups.backupDir, "DIR",
                                   std::string("the folder to list\n") + BACKUP_DIR_DEFAULT));
    f.chosen = [](FormValues& values) { return accepted(values.backups); };
    return f;
}

// There is no option to store, so the values go unnamed here and in chosen, which hands on a
// default ConfigOptions.
FormDefinition configForm(FormValues&) {
    FormDefinition f = form("config", "show the bench's settings and where each came from");
    f.usage = "usage: romwriter config\n";
    f.statuses = CONFIG_STATUSES;
    f.chosen = [](FormValues&) { return accepted(ConfigOptions{}); };
    return f;
}

}  // namespace cli
