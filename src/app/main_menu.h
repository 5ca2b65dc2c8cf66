// The program's control flow: start-up, the main menu loop over the thirteen items,
// the confirmation boxes of DATA TRANSFER and DATA READ, and END.
#pragma once

#include "program/program.h"

namespace app {

using program::Program;

// Runs until END; returns the exit status (0).
int runMainMenu(Program& p);
// Start-up: blank image, numbered channels, main screen, highlight on item 0.
void startUp(Program& p);
// Enter on item k: its refusal test, confirmation box and handler.
void actOnItem(Program& p, int k);
// True when the box was answered with Enter; Esc returns false.
bool confirmBox(Program& p, int item);
void endProgram(Program& p);

}  // namespace app
