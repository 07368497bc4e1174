-- Sales reports: commissions, a customer's purchases and the gross profit per product. They count
-- sales that are neither cancelled nor DAV pre-sale documents, and items that are not cancelled.

-- Each item sold with its sale's seller and the commission the product pays on it (COMISSAO of
-- the product, in percent of the item's total).
CREATE VIEW VW_COMISSAO (DATA, VENDEDOR, PRODUTO, QUANTIDADE, TOTAL, VALORCOMISSAO) AS
    SELECT D.DATA, V.VENDEDOR, D.PRODUTO, D.QUANTIDADE, D.TOTAL,
           CAST(COALESCE(D.TOTAL, 0) * COALESCE(P.COMISSAO, 0) / 100 AS NUMERIC(18,4))
    FROM TBVENDASDET D
    JOIN TBVENDAS V ON V.COD = D.VENDA
    LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO
    WHERE D.CANCELADA = 'N' AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D');

SET TERM ^ ;

-- A customer's items bought from DI to DF, sale by sale, for the checking note.
CREATE PROCEDURE PC_FATURA_VENDAS (CLI VARCHAR(8), DI DATE, DF DATE)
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
          AND V.CANCELADA = 'N' AND (V.DOC_TIPO IS NULL OR V.DOC_TIPO <> 'D') AND D.CANCELADA = 'N'
        ORDER BY V.DATA, V.HORA, V.COD, D.ITEN
        INTO :CODPROD, :CODVENDA, :QUANTIDADE, :UND, :VALOR, :TOTAL, :DESCRI, :DATA
    DO
        SUSPEND;
END^

-- Gross profit per product sold from DI to DF. VV: what it sold for; VC: what it cost (the cost
-- the till kept on the item, the product's cost when it kept none); PC and PV per unit; LB the
-- profit and PL its share of VV in percent. A zero divisor gives 0.
CREATE PROCEDURE PC_LUCRO (DI DATE, DF DATE)
RETURNS (PROD CHAR(8), DESCRICAO VARCHAR(50), UN VARCHAR(3), QNT NUMERIC(18,3), PC NUMERIC(18,3),
         PV NUMERIC(18,3), VV NUMERIC(18,3), VC NUMERIC(18,3), LB NUMERIC(18,3), PL NUMERIC(18,2))
AS
DECLARE VARIABLE PRODUTO CHAR(14);
BEGIN
    FOR SELECT D.PRODUTO, SUM(D.QUANTIDADE), SUM(D.TOTAL),
               SUM(D.QUANTIDADE * COALESCE(D.CUSTO, P.CUSTO, 0))
        FROM TBVENDASDET D
        JOIN TBVENDAS V ON V.COD = D.VENDA
        LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO
        WHERE D.DATA BETWEEN :DI AND :DF AND D.CANCELADA = 'N'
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
END^

SET TERM ; ^
