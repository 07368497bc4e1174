-- Sales reports: commissions, a customer's purchases and the gross profit per product. They count
-- sales that are neither cancelled nor DAV pre-sale documents (the till records the sale a DAV
-- becomes as a sale of its own), and items neither cancelled nor given back through an exchange
-- (TROCA "S": back on the shelf). Money is read from the payment lines as VW_VENDASPAG gives them.
-- A return counts once, on one day: goods given back are paid back as a voucher, and the voucher
-- comes out of the money of the sale it pays, on that sale's day; the sale that sold the goods
-- was paid and keeps its money until then.

-- Each item sold with its sale's seller and the commission the product pays on it (COMISSAO of
-- the product, in percent of the item's total).
CREATE OR ALTER VIEW VW_COMISSAO (DATA, VENDEDOR, PRODUTO, QUANTIDADE, TOTAL, VALORCOMISSAO) AS
    SELECT D.DATA, V.VENDEDOR, D.PRODUTO, D.QUANTIDADE, D.TOTAL,
           CAST(COALESCE(D.TOTAL, 0) * COALESCE(P.COMISSAO, 0) / 100 AS NUMERIC(18,4))
    FROM TBVENDASDET D
    JOIN TBVENDAS V ON V.COD = D.VENDA
    LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO
    WHERE D.CANCELADA = 'N' AND (D.TROCA IS NULL OR D.TROCA <> 'S')
      AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D');

-- The money of the payment lines with their seller, per form: a voucher is no form of payment. A
-- line without a seller reads as the seller of empty code.
CREATE OR ALTER VIEW VW_REL_VENDAS_VP (DATA, VENDEDOR, FORMA, VALOR) AS
    SELECT P.DATA, COALESCE(P.VENDEDOR, ''), P.FORMA, P.VALOR
    FROM VW_VENDASPAG P
    WHERE P.FORMA <> 'TROCA';

SET TERM ^ ;

-- A customer's items bought from DI to DF, sale by sale, for the checking note.
CREATE OR ALTER PROCEDURE PC_FATURA_VENDAS (CLI VARCHAR(8), DI DATE, DF DATE)
RETURNS (CODPROD CHAR(8), CODVENDA CHAR(8), QUANTIDADE NUMERIC(18,3), UND VARCHAR(15), VALOR NUMERIC(18,3),
         TOTAL NUMERIC(18,3), DESCRI VARCHAR(60), DATA DATE)
AS
BEGIN
    FOR SELECT SUBSTRING(D.PRODUTO FROM 1 FOR 8), V.COD, D.QUANTIDADE, COALESCE(D.UND, P.UND), D.PRECO, D.TOTAL,
               SUBSTRING(P.DESCRICAO FROM 1 FOR 60), V.DATA
        FROM TBVENDAS V
        JOIN TBVENDASDET D ON D.VENDA = V.COD
        LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO
        WHERE V.CLIENTE = :CLI AND V.DATA BETWEEN :DI AND :DF
          AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D')
          AND D.CANCELADA = 'N' AND (D.TROCA IS NULL OR D.TROCA <> 'S')
        ORDER BY V.DATA, V.HORA, V.COD, D.ITEN
        INTO :CODPROD, :CODVENDA, :QUANTIDADE, :UND, :VALOR, :TOTAL, :DESCRI, :DATA
    DO
        SUSPEND;
END^

-- Gross profit per product sold at the tills from DI to DF, then lines without a product code so
-- that the lines add up to PC_LUCRO_ANALITICO's net sales, cost and profit: the sales' own
-- discounts (and whatever the tills' gross holds beyond its items), the goods given back from the
-- period's sales less what vouchers paid of them (a voucher counts on the day it pays: goods back
-- whose voucher is still to be spent, or a voucher spent on goods given back earlier), and one
-- line per sale NF-e (UN "NFE", its total and its items at their product's cost). VV: what it sold
-- for; VC: what it cost (the cost the till kept on the item, the product's cost when it kept
-- none); PC and PV per unit; LB the profit and PL its share of VV in percent. A zero divisor gives
-- 0. Each item's cost is kept at four places before it is summed, so that a long period's costs
-- stay inside 18 digits.
CREATE OR ALTER PROCEDURE PC_LUCRO (DI DATE, DF DATE)
RETURNS (PROD CHAR(8), DESCRICAO VARCHAR(50), UN VARCHAR(3), QNT NUMERIC(18,3), PC NUMERIC(18,3),
         PV NUMERIC(18,3), VV NUMERIC(18,3), VC NUMERIC(18,3), LB NUMERIC(18,3), PL NUMERIC(18,2))
AS
DECLARE VARIABLE PRODUTO CHAR(14);
DECLARE VARIABLE NUMERO INTEGER;
DECLARE VARIABLE NOME VARCHAR(60);
DECLARE VARIABLE BRUTO NUMERIC(18,3);
DECLARE VARIABLE DESCONTO NUMERIC(18,3);
DECLARE VARIABLE ITENS NUMERIC(18,3);
DECLARE VARIABLE DEVOLVIDAS NUMERIC(18,3);
DECLARE VARIABLE VALES NUMERIC(18,3);
BEGIN
    FOR SELECT D.PRODUTO, SUM(D.QUANTIDADE), SUM(D.TOTAL),
               SUM(CAST(D.QUANTIDADE * COALESCE(D.CUSTO, P.CUSTO, 0) AS NUMERIC(18,4)))
        FROM TBVENDASDET D
        JOIN TBVENDAS V ON V.COD = D.VENDA
        LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO
        WHERE D.DATA BETWEEN :DI AND :DF AND D.CANCELADA = 'N' AND (D.TROCA IS NULL OR D.TROCA <> 'S')
          AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D')
        GROUP BY D.PRODUTO
        INTO :PRODUTO, :QNT, :VV, :VC
    DO BEGIN
        PROD = SUBSTRING(PRODUTO FROM 1 FOR 8);
        DESCRICAO = NULL;
        UN = NULL;
        SELECT SUBSTRING(P.DESCRICAO FROM 1 FOR 50), P.UND FROM TBPRODUTOS P WHERE P.COD = :PRODUTO
            INTO :DESCRICAO, :UN;
        QNT = COALESCE(QNT, 0);
        VV = COALESCE(VV, 0);
        VC = COALESCE(VC, 0);
        PC = IIF(QNT = 0, 0, VC / QNT);
        PV = IIF(QNT = 0, 0, VV / QNT);
        LB = VV - VC;
        PL = IIF(VV = 0, 0, LB * 100 / VV);
        SUSPEND;
    END

    SELECT SUM(V.VALORBRUTO), SUM(V.DESCONTO) FROM TBVENDAS V
        WHERE V.DATA BETWEEN :DI AND :DF AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D')
        INTO :BRUTO, :DESCONTO;
    SELECT SUM(D.TOTAL), SUM(IIF(D.TROCA = 'S', D.TOTAL, 0))
        FROM TBVENDAS V
        JOIN TBVENDASDET D ON D.VENDA = V.COD
        WHERE V.DATA BETWEEN :DI AND :DF AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D')
          AND D.CANCELADA = 'N'
        INTO :ITENS, :DEVOLVIDAS;
    SELECT SUM(P.VALOR)
        FROM TBVENDAS V
        JOIN VW_VENDASPAG P ON P.VENDA = V.COD
        WHERE V.DATA BETWEEN :DI AND :DF AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D')
          AND P.FORMA = 'TROCA'
        INTO :VALES;
    PROD = NULL;
    UN = NULL;
    QNT = 0;
    PC = 0;
    PV = 0;
    VC = 0;
    PL = 0;
    VV = COALESCE(BRUTO, 0) - COALESCE(ITENS, 0) - COALESCE(DESCONTO, 0);
    IF (VV <> 0) THEN BEGIN
        DESCRICAO = 'DESCONTOS NAS VENDAS';
        LB = VV;
        SUSPEND;
    END
    VV = COALESCE(DEVOLVIDAS, 0) - COALESCE(VALES, 0);
    IF (VV <> 0) THEN BEGIN
        DESCRICAO = 'TROCAS: DEVOLVIDO MENOS VALES USADOS';
        LB = VV;
        SUSPEND;
    END

    FOR SELECT N.NUMERO, N.NOME_CLIENTE, N.VL_TOTAL_NOTA,
               (SELECT SUM(CAST(D.QNT * COALESCE(P.CUSTO, 0) AS NUMERIC(18,4)))
                  FROM TBNFEDETS D LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO
                 WHERE D.IDNFE = N.ID)
        FROM TBNFE N
        WHERE N.DATAEMISSAO BETWEEN :DI AND :DF AND N.CANCELADA = 'NAO' AND N.NATUREZA = 'VENDA'
        ORDER BY N.NUMERO
        INTO :NUMERO, :NOME, :VV, :VC
    DO BEGIN
        PROD = NULL;
        DESCRICAO = SUBSTRING('NFE ' || COALESCE(NUMERO, 0) || COALESCE(' - ' || TRIM(NOME), '') FROM 1 FOR 50);
        UN = 'NFE';
        QNT = 1;
        VV = COALESCE(VV, 0);
        VC = COALESCE(VC, 0);
        PC = VC;
        PV = VV;
        LB = VV - VC;
        PL = IIF(VV = 0, 0, LB * 100 / VV);
        SUSPEND;
    END
END^

-- The period's gross profit in one row: the point-of-sale sales (VALORBRUTO, less what vouchers
-- paid of them: a voucher is goods given back, not money) and the sale NF-e not cancelled, less the
-- sales' discounts, less the cost of the items sold: the till's items as PC_LUCRO counts them and
-- the items of those NF-e at their product's cost (a note keeps no cost of its own). The net sales
-- of the till are therefore the money of its payment lines, vouchers and change apart, for any
-- period. PERCENTUAL is the profit's share of the net sales, 0 when there were none.
CREATE OR ALTER PROCEDURE PC_LUCRO_ANALITICO (DI DATE, DF DATE)
RETURNS (VENDAS NUMERIC(18,3), VENDASNFE NUMERIC(18,3), VENDABRUTA NUMERIC(18,3), VENDASDESC NUMERIC(18,3),
         TOTALVENDAS NUMERIC(18,3), CUSTOMV NUMERIC(18,3), LUCROBRUTO NUMERIC(18,3), PERCENTUAL NUMERIC(18,2))
AS
DECLARE VARIABLE CUSTONFE NUMERIC(18,4);
DECLARE VARIABLE VALES NUMERIC(18,3);
BEGIN
    SELECT SUM(V.VALORBRUTO), SUM(V.DESCONTO) FROM TBVENDAS V
        WHERE V.DATA BETWEEN :DI AND :DF AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D')
        INTO :VENDAS, :VENDASDESC;
    SELECT SUM(P.VALOR)
        FROM TBVENDAS V
        JOIN VW_VENDASPAG P ON P.VENDA = V.COD
        WHERE V.DATA BETWEEN :DI AND :DF AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D')
          AND P.FORMA = 'TROCA'
        INTO :VALES;
    SELECT SUM(N.VL_TOTAL_NOTA) FROM TBNFE N
        WHERE N.DATAEMISSAO BETWEEN :DI AND :DF AND N.CANCELADA = 'NAO' AND N.NATUREZA = 'VENDA'
        INTO :VENDASNFE;
    SELECT SUM(CAST(D.QUANTIDADE * COALESCE(D.CUSTO, P.CUSTO, 0) AS NUMERIC(18,4)))
        FROM TBVENDASDET D
        JOIN TBVENDAS V ON V.COD = D.VENDA
        LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO
        WHERE D.DATA BETWEEN :DI AND :DF AND D.CANCELADA = 'N' AND (D.TROCA IS NULL OR D.TROCA <> 'S')
          AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D')
        INTO :CUSTOMV;
    SELECT SUM(CAST(D.QNT * COALESCE(P.CUSTO, 0) AS NUMERIC(18,4)))
        FROM TBNFE N
        JOIN TBNFEDETS D ON D.IDNFE = N.ID
        LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO
        WHERE N.DATAEMISSAO BETWEEN :DI AND :DF AND N.CANCELADA = 'NAO' AND N.NATUREZA = 'VENDA'
        INTO :CUSTONFE;
    CUSTOMV = COALESCE(CUSTOMV, 0) + COALESCE(CUSTONFE, 0);
    VENDAS = COALESCE(VENDAS, 0) - COALESCE(VALES, 0);
    VENDASNFE = COALESCE(VENDASNFE, 0);
    VENDASDESC = COALESCE(VENDASDESC, 0);
    VENDABRUTA = VENDAS + VENDASNFE;
    TOTALVENDAS = VENDABRUTA - VENDASDESC;
    LUCROBRUTO = TOTALVENDAS - CUSTOMV;
    PERCENTUAL = IIF(TOTALVENDAS = 0, 0, LUCROBRUTO * 100 / TOTALVENDAS);
    SUSPEND;
END^

SET TERM ; ^
