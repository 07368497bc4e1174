#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the main window's tool bar, drawn by the program (48 x 48).
enum class FiguraBotao {
    Clientes, Produtos, Vendas, Caixa, Receber, Pagar, Fornecedores, Usuarios, Configurar, Mensagens, Fechar
};

QPixmap desenharFigura(FiguraBotao figura, int lado = 48);
