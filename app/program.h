// The program's own steps, run by the program entry between the units' start and end routines.
#pragma once

// Registers the program icon, initialises the application object, creates the main window and
// runs the message loop. Returns the program's exit status: 0, or 1 when the start ended with
// a fatal message or an error (such as a settings file that cannot be read or written),
// which it shows before it returns.
int StartProgram();
