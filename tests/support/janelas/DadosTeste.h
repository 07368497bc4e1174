#pragma once

#include "support/BancoTeste.h"

#include "shell/untDados.h"

// A test database with the data module open on it, as the program has it after the start:
// Config.dat written for cash box "001" and dmDados created (and freed afterwards).
class DadosTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        escreverConfig();
        dmDados = new TdmDados;
    }
    void TearDown() override
    {
        delete dmDados;
        dmDados = nullptr;
        BancoTeste::TearDown();
    }
};
