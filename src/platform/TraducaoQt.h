#pragma once

// Qt's own dialogs (file dialogs, standard buttons) in Brazilian Portuguese: the pt_BR translation
// of qtbase from the system's Qt translations. Missing files leave the dialogs as Qt ships them.
bool instalarTraducaoQt();
