#pragma once

// Creates the program's long-lived objects in their fixed order (the main window first, whose
// creation finds the data folder, then the data module, which connects, then the shared windows)
// and shows the main window maximised. The caller then runs the message loop.
void iniciarPrograma();

// Gives the main menu the windows of the subsystems above the shell (iniciarPrograma calls it).
void registrarJanelasDoMenu();
