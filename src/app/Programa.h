#pragma once

// Creates the program's long-lived objects in their fixed order (the main window first, whose
// creation finds the data folder, then the data module, which connects, then the shared windows)
// and shows the main window maximised. The caller then runs the message loop.
void iniciarPrograma();

// Gives the main menu the windows of the subsystems above the shell (iniciarPrograma calls it).
void registrarJanelasDoMenu();

// iniciarPrograma for main(): a start that fails (Config.dat without a path, a database that does
// not open or lacks a table) is written to the error log and shown; false then, and the caller
// ends the program before any window is shown.
bool iniciarProgramaOuRelatar();
