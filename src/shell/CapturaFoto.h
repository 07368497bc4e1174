#pragma once

// Picture capture from a camera, behind an interface so tests use a fake source. The program's
// source is Qt Multimedia's camera; a machine without a camera has no sources.

#include "shell/untSeams.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class FonteCaptura {
public:
    virtual ~FonteCaptura() = default;
    // Whether capture is possible at all on this machine.
    virtual bool disponivel() const = 0;
    // The devices the user may choose from.
    virtual QStringList fontes() const = 0;
    // One picture from the device; none when it gave none.
    virtual std::optional<QImage> capturar(const QString &fonte) = 0;
};

// The cameras of Qt Multimedia.
std::unique_ptr<FonteCaptura> criarFonteCamera();
// What the photo window uses; tests replace it (an empty factory restores the cameras).
void definirFabricaFonteCaptura(std::function<std::unique_ptr<FonteCaptura>()> fabrica);
std::unique_ptr<FonteCaptura> novaFonteCaptura();

// The user picks one of the sources; none when cancelled.
std::optional<QString> escolherFonteJanela(QStringList fontes);
extern PontoModal<std::optional<QString>(QStringList)> pontoEscolherFonte;
