-- Stock: keys given by the database and the balance of every movement.

SET TERM ^ ;

CREATE TRIGGER TG_NCM_ID FOR NCM
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_NCM_ID;
END^

-- A product's current stock: VAREJO (sale units) is ESTOQUE of its newest movement, 0 without
-- movements; ATACADO (purchase units) is VAREJO / RELACAO, VAREJO itself when RELACAO is 0 or
-- none. One row, also for a code no product has.
CREATE PROCEDURE PC_PEGA_ESTOQUE (PRODUTO VARCHAR(8))
RETURNS (VAREJO NUMERIC(18,3), ATACADO NUMERIC(18,3), COD VARCHAR(8))
AS
DECLARE VARIABLE RELACAO NUMERIC(18,3);
BEGIN
    COD = PRODUTO;
    VAREJO = NULL;
    SELECT FIRST 1 E.ESTOQUE
        FROM TBESTOQUESDET E
        WHERE E.PRODUTO = :PRODUTO
        ORDER BY E.PRODUTO DESC, E.ID DESC
        INTO :VAREJO;
    VAREJO = COALESCE(VAREJO, 0);
    RELACAO = NULL;
    SELECT RELACAO FROM TBPRODUTOS WHERE COD = :PRODUTO INTO :RELACAO;
    IF (COALESCE(RELACAO, 0) = 0) THEN
        ATACADO = VAREJO;
    ELSE
        ATACADO = VAREJO / RELACAO;
    SUSPEND;
END^

-- Every movement is balanced here, from the same item's previous movement. The item's row in
-- TBESTOQUESTRAVA is locked first and held until commit, so two workstations never balance from
-- the same stock (the second waits or fails with a lock conflict, and posts again); the ID is
-- drawn only after the lock, so the highest ID is always the latest balance. A product's own
-- columns follow: ESTUSO (sale units) = the new balance, ESTOQUE (purchase units) = ESTUSO /
-- RELACAO (a RELACAO of 0 or none counts as 1).
CREATE TRIGGER TG_TBESTOQUESDET_SALDO FOR TBESTOQUESDET
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ANTES DECIMAL(18,3);
DECLARE VARIABLE RELACAO NUMERIC(18,3);
BEGIN
    UPDATE TBESTOQUESTRAVA SET ID = ID WHERE PRODUTO = NEW.PRODUTO;
    IF (ROW_COUNT = 0) THEN
        INSERT INTO TBESTOQUESTRAVA (PRODUTO, ID) VALUES (NEW.PRODUTO, 0);

    ANTES = NULL;
    SELECT FIRST 1 COALESCE(E.SALDO, E.ESTOQUE)
        FROM TBESTOQUESDET E
        WHERE E.PRODUTO = NEW.PRODUTO
        ORDER BY E.PRODUTO DESC, E.ID DESC
        INTO :ANTES;

    NEW.ID = NEXT VALUE FOR GEN_TBESTOQUESDET_ID;
    NEW.SALDOANTES = COALESCE(ANTES, 0);
    NEW.SALDO = NEW.SALDOANTES + COALESCE(NEW.ENTRADA, 0) - COALESCE(NEW.SAIDA, 0);
    NEW.ESTOQUE = NEW.SALDO;
    UPDATE TBESTOQUESTRAVA SET ID = NEW.ID WHERE PRODUTO = NEW.PRODUTO;

    RELACAO = NULL;
    SELECT RELACAO FROM TBPRODUTOS WHERE COD = NEW.PRODUTO INTO :RELACAO;
    IF (ROW_COUNT > 0) THEN
        UPDATE TBPRODUTOS
            SET ESTUSO = NEW.SALDO,
                ESTOQUE = NEW.SALDO / IIF(COALESCE(:RELACAO, 0) = 0, 1, :RELACAO)
            WHERE COD = NEW.PRODUTO;
END^

SET TERM ; ^
