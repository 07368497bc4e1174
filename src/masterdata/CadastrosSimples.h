#pragma once

// The register and pick-list windows of the seven small code tables (regras/CadastrosSimples.h):
// one register family and one pick-list family, each member one row of data.

#include "masterdata/regras/CadastrosSimples.h"

#include <QList>
#include <QPair>

enum class TipoCampoSimples {
    Texto,      // upper case
    Inteiro,    // days: "00 Dias"
    Percentual, // NUMERIC(18,3): "0.00%"
    Marca,      // check box, "S" ticked, "N" clear
};

// One editable field of a member: the column, its caption, what it holds, its width in
// characters, its hint and the title bar it stands under (index into `titulos`).
struct CampoSimples {
    QString coluna;
    QString rotulo;
    TipoCampoSimples tipo = TipoCampoSimples::Texto;
    int largura = 20;
    QString dica;
    int painel = 0;
};

// A member's rules with its windows: the fields follow the rule's columns one for one.
struct MembroSimples : RegraSimples {
    // The register.
    QString classe;           // "TfrmCadCartoes"
    QString caption;
    QStringList titulos;      // the title bars, top to bottom
    QList<CampoSimples> campos; // the editable fields, in tab order
    // The pick list (none when empty).
    QString classePesquisa;   // "TfrmPesCartao"
    QString captionPesquisa;
    QList<QPair<QString, QString>> colunasGrade; // column, title
};

const MembroSimples &membroSimples(CadastroSimples qual);
