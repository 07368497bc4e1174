-- Sales: the payment totals of a sale and the stock exit of every item sold.

-- The payment lines that count, as money: not cancelled at the till ("S") nor of a sale that
-- counts nowhere ("V"), less the change handed back out of them (TROCO, PC_TROCO_VENDA). VALORPAGO
-- is the line as the till wrote it. Every reader of payment lines for money reads them here; a
-- voucher line (FORMA "TROCA") pays, but is no money.
CREATE OR ALTER VIEW VW_VENDASPAG (ID, COD, VENDA, DATA, HORA, FORMA, VALOR, VALORPAGO, VENDEDOR, COMISSAO,
                                   CANCELADA, CX) AS
    SELECT P.ID, P.COD, P.VENDA, P.DATA, P.HORA, P.FORMA, P.VALOR - COALESCE(P.TROCO, 0), P.VALOR, P.VENDEDOR,
           P.COMISSAO, P.CANCELADA, P.CX
      FROM TBVENDASPAG P
     WHERE COALESCE(P.CANCELADA, 'N') = 'N';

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

-- A till may write on the cash line the amount the customer handed over: what the lines of sale
-- VENDA that count hold above its net value is change given back ("TROCO -" on the receipt,
-- "TROCO DO CLIENTE" out of the drawer). It goes in TROCO of the sale's first cash line, below
-- zero when the change is larger than that line, as it left the drawer; of its first line when it
-- has no cash line; every other line of the sale gets 0. A sale whose net value is empty or 0, or
-- that is not in the database, keeps its lines as written. Only lines whose TROCO changes are
-- written.
CREATE OR ALTER PROCEDURE PC_TROCO_VENDA (VENDA CHAR(8))
AS
DECLARE VARIABLE LIQUIDO NUMERIC(18,3);
DECLARE VARIABLE PAGO NUMERIC(18,2);
DECLARE VARIABLE TROCO NUMERIC(18,2) = 0;
DECLARE VARIABLE LINHA INTEGER;
BEGIN
    IF (VENDA IS NULL) THEN
        EXIT;
    SELECT V.VALORLIQUIDO FROM TBVENDAS V WHERE V.COD = :VENDA INTO :LIQUIDO;
    IF (LIQUIDO > 0) THEN BEGIN
        SELECT SUM(P.VALOR) FROM TBVENDASPAG P WHERE P.VENDA = :VENDA AND COALESCE(P.CANCELADA, 'N') = 'N'
            INTO :PAGO;
        IF (PAGO > LIQUIDO) THEN BEGIN
            TROCO = PAGO - LIQUIDO;
            SELECT FIRST 1 P.ID FROM TBVENDASPAG P WHERE P.VENDA = :VENDA AND COALESCE(P.CANCELADA, 'N') = 'N'
                ORDER BY IIF(P.FORMA = 'DINHEIRO', 0, 1), P.ID
                INTO :LINHA;
        END
    END
    UPDATE TBVENDASPAG P SET P.TROCO = IIF(P.ID = :LINHA, :TROCO, 0)
        WHERE P.VENDA = :VENDA AND COALESCE(P.TROCO, 0) <> IIF(P.ID IS NOT DISTINCT FROM :LINHA, :TROCO, 0);
END^

-- The change of a sale follows its lines and its net value, whoever writes them and in whatever
-- order (a line before its sale, a sale corrected later).
CREATE OR ALTER TRIGGER TG_TBVENDASPAG_TROCO FOR TBVENDASPAG
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20
AS
BEGIN
    IF (UPDATING) THEN
        IF (NEW.VENDA IS NOT DISTINCT FROM OLD.VENDA AND NEW.VALOR IS NOT DISTINCT FROM OLD.VALOR
            AND NEW.FORMA IS NOT DISTINCT FROM OLD.FORMA AND NEW.CANCELADA IS NOT DISTINCT FROM OLD.CANCELADA
            AND NEW.ID IS NOT DISTINCT FROM OLD.ID) THEN
            EXIT;
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE PC_TROCO_VENDA(OLD.VENDA);
    IF (INSERTING OR (UPDATING AND NEW.VENDA IS DISTINCT FROM OLD.VENDA)) THEN
        EXECUTE PROCEDURE PC_TROCO_VENDA(NEW.VENDA);
END^

CREATE OR ALTER TRIGGER TG_TBVENDAS_TROCO FOR TBVENDAS
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20
AS
BEGIN
    IF (UPDATING) THEN
        IF (NEW.COD IS NOT DISTINCT FROM OLD.COD AND NEW.VALORLIQUIDO IS NOT DISTINCT FROM OLD.VALORLIQUIDO) THEN
            EXIT;
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE PC_TROCO_VENDA(OLD.COD);
    IF (INSERTING OR (UPDATING AND NEW.COD IS DISTINCT FROM OLD.COD)) THEN
        EXECUTE PROCEDURE PC_TROCO_VENDA(NEW.COD);
END^

-- A sale recorded cancelled, by the program or by a till, and a DAV pre-sale document (whose sale
-- the till records as a sale of its own) mark their payment lines CANCELADA "V" in the same
-- transaction, so the readers tell the lines that count nowhere by the line alone; a line the
-- till marked cancelled ("S") keeps its mark. A sale that counts again (or is gone) gives its
-- lines back as not cancelled.
CREATE OR ALTER TRIGGER TG_TBVENDAS_CANCELA_PAGAMENTOS FOR TBVENDAS
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
DECLARE VARIABLE ERA SMALLINT = 0;
DECLARE VARIABLE FICA SMALLINT = 0;
BEGIN
    IF (NOT INSERTING) THEN
        IF (OLD.CANCELADA IS NOT DISTINCT FROM 'S' OR OLD.DOC_TIPO IS NOT DISTINCT FROM 'D') THEN
            ERA = 1;
    IF (NOT DELETING) THEN
        IF (NEW.CANCELADA IS NOT DISTINCT FROM 'S' OR NEW.DOC_TIPO IS NOT DISTINCT FROM 'D') THEN
            FICA = 1;
    IF (ERA = 1 AND (DELETING OR FICA = 0 OR NEW.COD IS DISTINCT FROM OLD.COD)) THEN
        UPDATE TBVENDASPAG SET CANCELADA = 'N' WHERE VENDA = OLD.COD AND CANCELADA = 'V';
    IF (FICA = 1 AND (INSERTING OR ERA = 0 OR OLD.COD IS DISTINCT FROM NEW.COD)) THEN
        UPDATE TBVENDASPAG SET CANCELADA = 'V'
            WHERE VENDA = NEW.COD AND COALESCE(CANCELADA, 'N') NOT IN ('S', 'V');
END^

-- A payment line written or moved to a sale that counts nowhere reads as that sale's.
CREATE OR ALTER TRIGGER TG_TBVENDASPAG_VENDA_CANCELADA FOR TBVENDASPAG
ACTIVE BEFORE INSERT OR UPDATE POSITION 10
AS
BEGIN
    IF (NEW.VENDA IS NOT NULL AND COALESCE(NEW.CANCELADA, 'N') NOT IN ('S', 'V')
        AND (INSERTING OR OLD.VENDA IS DISTINCT FROM NEW.VENDA OR OLD.CANCELADA IS DISTINCT FROM NEW.CANCELADA)) THEN
        IF (EXISTS (SELECT 1 FROM TBVENDAS V WHERE V.COD = NEW.VENDA AND (V.CANCELADA = 'S' OR V.DOC_TIPO = 'D'))) THEN
            NEW.CANCELADA = 'V';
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
