/*
 * Builds a credit history in the database on top of the base's customers and options, through
 * small insert helpers. The rows are tied by code: an instalment names its sale in NUMERODOC, and
 * a reversal names both the instalment and the receipt. The order in SetUp matters, because the
 * updates act on rows inserted just before them. Dates are fixed and meant to be read against
 * Hoje, 15/03/2024. linhas then turns a query's result into one text that a test can compare
 * whole.
 */
#pragma once

// The ground of the customer history tests: the rules' tests and the windows'.

#include "BaseRecebimento.h"
#include "credit/regras/HistoricoCliente.h"

#include <QStringList>

#include <string>

using apoio::Hoje;
using apoio::Ana;
using apoio::Bruno;
inline const QString Carlos = QStringLiteral("00000474");

// Ana's account: a sale before the 120 days (150.00), a sale of 300.00 in 3, an advance of 50.00,
// a receipt of 100.00 + 2.50 - 0.50, a several-instalment receipt of 155.00 with 5.00 off, a
// reversed receipt, a manual posting of 80.00 and a removed instalment. Carlos owes 300.00 from
// long ago.
class HistoricoCredito : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        // The base registers Ana, whom the next statement updates, so it must run first.
        apoio::BaseRecebimento::SetUp();
        executar(QStringLiteral("UPDATE TBCLIENTES SET CEL = '11999990000', FONE = '1133330000', FONE2TIPO = 'RECADO', "
                                "BAIRRO = 'CENTRO' WHERE COD = '00000001'"));
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000474', 'CARLOS', 'RUA C, 3')"));
        // 01/10/2023 is 166 days before Hoje, outside the 120 days; the sale of 10/01/2024 is 65
        // days before it, inside them.
        venda(QStringLiteral("00000090"), QDate(2023, 10, 1), "150.00");
        parcela(QStringLiteral("00000901"), Ana, "150.00", QDate(2023, 10, 1), QDate(2023, 11, 1), QStringLiteral("00000090"));
        venda(QStringLiteral("00000100"), QDate(2024, 1, 10), "300.00");
        // Gives 00000101 to 00000103, due on 10/02, 10/03 and 10/04, so at Hoje the third is not
        // yet due.
        for (int i = 1; i <= 3; ++i)
            parcela(QStringLiteral("0000010%1").arg(i), Ana, "100.00", QDate(2024, 1, 10), QDate(2024, 1, 10).addMonths(i),
                    QStringLiteral("00000100"));
        // The empty document number is stored as NULL: an advance has no sale behind it.
        parcela(QStringLiteral("00000201"), Ana, "50.00", QDate(2024, 2, 1), QDate(2024, 3, 1), QString());
        executar(QStringLiteral("INSERT INTO TBHISTCLIENTE (DESCRICAO, DATA, HORA, VALOR, CLIENTE, TIPO, SALDO) VALUES "
                                "('ADIANTAMENTO EM DINHEIRO', '2024-02-01', '09:00', 50, '00000001', 'D', 550)"));
        // Due on 10/02 and paid on 13/02, hence 3 days late; 100.00 + 2.50 interest - 0.50
        // discount = 102.00 paid.
        executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = 102, VALJUROS = 2.5, ATRAZO = 3, "
                                "DATAPAGAMENTO = '2024-02-13' WHERE COD = '00000101'"));
        // TOTAL is VALOR plus JUROS, with the discount kept apart: 100.00 + 2.50 = 102.50 here and
        // 150.00 + 5.00 = 155.00 in the next receipt.
        recibo("00000301", "2024-02-13", "100.00", "2.50", "0.50", "102.50", "N");
        recibo("00000302", "2024-03-01", "150.00", "5.00", "5.00", "155.00", "S");
        recibo("00000303", "2024-03-05", "20.00", "0", "0", "20.00", "N");
        // This row is what marks receipt 00000303 as reversed; the receipt itself stays in
        // TBRECIBOS, and instalment 00000102 stays open.
        executar(QStringLiteral("INSERT INTO TBCREDIARIO_EST (COD, RECIBO, CLIENTE, ESTORNADA) VALUES "
                                "('00000102', '00000303', '00000001', 'S')"));
        // No sale 00000400 is inserted, which is what sets a manual posting apart from the
        // instalments of a sale.
        parcela(QStringLiteral("00000401"), Ana, "80.00", QDate(2024, 3, 10), QDate(2024, 4, 10), QStringLiteral("00000400"));
        parcela(QStringLiteral("00000501"), Ana, "70.00", QDate(2024, 3, 11), QDate(2024, 4, 11), QStringLiteral("00000500"));
        // parcela writes PAGO as 'N', so the removed state has to be set afterwards; the row
        // itself stays in the table.
        executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'E' WHERE COD = '00000501'"));
        // Issued 288 days before Hoje and due 258 days before it, so Carlos has an open debt but
        // no movement within the 120 days.
        parcela(QStringLiteral("00000601"), Carlos, "300.00", QDate(2023, 6, 1), QDate(2023, 7, 1), QStringLiteral("00000600"));
    }
    // The customer is fixed in the statement: each sale made here belongs to Ana.
    void venda(const QString &cod, const QDate &data, const char *valor)
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VALORBRUTO, DESCONTO) "
                                        "VALUES (:COD, :DATA, '10:00', '00000001', :VALOR, 0)"));
        c.definir(QStringLiteral("COD"), cod).definir(QStringLiteral("DATA"), data);
        c.definir(QStringLiteral("VALOR"), *Decimal::deTexto(QString::fromLatin1(valor)));
        c.executar();
        t.commit();
    }
    void parcela(const QString &cod, const QString &cliente, const char *valor, const QDate &data, const QDate &vencimento,
                 const QString &numerodoc)
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, HORA, VALOR, VENCIMENTO, DOCUMENTO, "
                                        "NUMERODOC, PAGO) VALUES (:COD, :CLI, :DATA, '10:00', :VALOR, :VENC, 'CREDIARIO', :ND, 'N')"));
        c.definir(QStringLiteral("COD"), cod).definir(QStringLiteral("CLI"), cliente).definir(QStringLiteral("DATA"), data);
        c.definir(QStringLiteral("VALOR"), *Decimal::deTexto(QString::fromLatin1(valor)));
        c.definir(QStringLiteral("VENC"), vencimento);
        // An empty text and NULL are different values in the database, so a missing document
        // number is bound as NULL.
        if (numerodoc.isEmpty())
            c.definirNulo(QStringLiteral("ND"));
        else
            c.definir(QStringLiteral("ND"), numerodoc);
        c.executar();
        t.commit();
    }
    // The amounts go into the statement without quotes, so they must be written as SQL numbers,
    // with a point for the decimals.
    void recibo(const char *cod, const char *data, const char *valor, const char *juros, const char *desconto,
                const char *total, const char *multiplo)
    {
        executar(QStringLiteral("INSERT INTO TBRECIBOS (COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, MULTIPLO) "
                                "VALUES ('%1', '%2', '11:00', %3, %4, %5, %6, '00000001', '%7')")
                     .arg(QLatin1String(cod), QLatin1String(data), QLatin1String(valor), QLatin1String(juros),
                          QLatin1String(desconto), QLatin1String(total), QLatin1String(multiplo)));
    }
    // valores is the raw list for the seven columns, in their order; its texts must bring their
    // own quotes.
    void item(const char *valores)
    {
        executar(QStringLiteral("INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, QUANTIDADE, PRECO, TOTAL, CANCELADA) VALUES (%1)")
                     .arg(QLatin1String(valores)));
    }
    // The rows of a statement, columns joined by "|", one row a line.
    std::string linhas(const QString &sql)
    {
        QStringList r;
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        c.executar();
        while (c.proximo()) {
            QStringList campos;
            for (int i = 0; i < c.colunas(); ++i)
                campos << c.campo(i).texto();
            r << campos.join(u'|');
        }
        // The break stands only between rows, so a query without rows gives an empty string.
        return r.join(u'\n').toStdString();
    }
};
