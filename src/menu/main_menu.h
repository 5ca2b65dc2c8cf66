// The program's control flow: start-up, the main menu loop over the thirteen items,
// the confirmation boxes of DATA TRANSFER and DATA READ, and END.
#pragma once

#include "program/program.h"
#include "rom/image.h"

namespace menu {

using program::Program;

// Runs until END; returns the exit status (0). With loaded (--load), the program starts
// with that image in memory, as DATA READ leaves it (the image must carry a known range).
int runMainMenu(Program& p, const rom::RomImage* loaded = nullptr);
// Start-up: blank image, numbered channels, main screen, highlight on item 0.
void startUp(Program& p);
// Start-up, then the image accepted as a DATA READ into a program that has just chosen
// its range accepts it, and the main screen drawn with the values it gives.
void startUpWithImage(Program& p, const rom::RomImage& image);
// Enter on item k: its refusal test, confirmation box and handler.
void actOnItem(Program& p, int k);
// True when the box was answered with Enter; Esc returns false.
bool confirmBox(Program& p, int item);
void endProgram(Program& p);

}  // namespace menu
