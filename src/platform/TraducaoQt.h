#pragma once

#include <QByteArray>

// Qt's own dialogs (file dialogs, standard buttons) in Brazilian Portuguese: the pt_BR translation
// of qtbase from the system's Qt translations, and pt_BR as the default locale of every widget.
// Missing files leave the dialogs' words as Qt ships them.
bool instalarTraducaoQt();

// The shop's program speaks Brazilian Portuguese on any machine: Qt reads the system's locale
// (the file dialogs' dates and sizes) from the environment once, when the application object is
// made. `assumirLocalidadeBR` goes before it and gives back what it changed; `devolverLocalidade`
// goes after it, so the C library and child processes keep the machine's own settings.
QByteArray assumirLocalidadeBR();
void devolverLocalidade(const QByteArray &anterior);
