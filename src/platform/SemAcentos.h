#pragma once

#include <QString>

// Plain letters for devices that print only ASCII (dot-matrix text mode, receipt printers):
// accented letters lose their marks (ç becomes c), ordinal marks and the degree sign become
// letters, and what has no plain form becomes "?".
QString textoSemAcentos(const QString &texto);
