-- Sales: the payment totals of a sale and the stock exit of every item sold.

SET TERM ^ ;

-- The payment totals of sale VENDA: one row per FORMA of its lines not cancelled.
CREATE OR ALTER PROCEDURE PC_VENDAS_PAG (VENDA CHAR(8))
RETURNS (DESCRICAO CHAR(100), TOTAL NUMERIC(18,2))
AS
BEGIN
    FOR SELECT P.FORMA, SUM(P.VALOR)
        FROM TBVENDASPAG P
        WHERE P.VENDA = :VENDA AND COALESCE(P.CANCELADA, 'N') <> 'S'
        GROUP BY P.FORMA
        INTO :DESCRICAO, :TOTAL
    DO
        SUSPEND;
END^

-- Every item the till records for a sale takes its quantity out of stock: one movement whose
-- MOVIMENTO is the sale's code (TG_TBESTOQUESDET_SALDO balances it). Items of a DAV pre-sale
-- document (DOC_TIPO "D") move nothing, nor does an item the till records already cancelled or
-- an item of a sale recorded cancelled.
-- Cancelling a sale later moves nothing either: the goods left the shop.
CREATE OR ALTER TRIGGER TG_TBVENDASDET_ESTOQUE FOR TBVENDASDET
ACTIVE AFTER INSERT POSITION 10
AS
DECLARE VARIABLE DOC_TIPO CHAR(1);
DECLARE VARIABLE CANCELADA CHAR(1);
BEGIN
    IF (COALESCE(TRIM(NEW.PRODUTO), '') = '' OR NEW.CANCELADA = 'S' OR NEW.CALCELADO = 'S') THEN
        EXIT;
    DOC_TIPO = NULL;
    CANCELADA = NULL;
    SELECT V.DOC_TIPO, V.CANCELADA FROM TBVENDAS V WHERE V.COD = NEW.VENDA INTO :DOC_TIPO, :CANCELADA;
    IF (DOC_TIPO IS NOT DISTINCT FROM 'D' OR CANCELADA IS NOT DISTINCT FROM 'S') THEN
        EXIT;
    INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, HORA, ENTRADA, SAIDA, HISTORICO, MD5)
        VALUES ('00000000', TRIM(NEW.PRODUTO), NEW.VENDA, COALESCE(NEW.DATA, CURRENT_DATE),
                COALESCE(NEW.HORA, CURRENT_TIME), 0, COALESCE(NEW.QUANTIDADE, 0),
                'VENDA ' || COALESCE(TRIM(NEW.VENDA), ''), 0);
END^

SET TERM ; ^
