-- Shell: keys given by the database.

SET TERM ^ ;

CREATE OR ALTER TRIGGER TG_TBCODIGOS2_ID FOR TBCODIGOS2
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBCODIGOS2_ID;
    NEW.TABELA = UPPER(NEW.TABELA);
END^

CREATE OR ALTER TRIGGER TG_TBOPCOESGERAIS_ID FOR TBOPCOESGERAIS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBOPCOESGERAIS_ID;
END^

SET TERM ; ^

SET TERM ^ ;

-- The supervisor dialog's override code of one day: four digits from a keyed mix of the date
-- with this installation's secret (TBINSTALACAO). Without a secret there is no code (NULL).
-- The owner reads today's code with:  SELECT SENHA FROM PC_SENHA_DIA(CURRENT_DATE);
CREATE OR ALTER PROCEDURE PC_SENHA_DIA (DATA DATE)
RETURNS (SENHA VARCHAR(4))
AS
DECLARE VARIABLE SEGREDO VARCHAR(64);
DECLARE VARIABLE K1 BIGINT = 0;
DECLARE VARIABLE K2 BIGINT = 0;
DECLARE VARIABLE K3 BIGINT = 0;
DECLARE VARIABLE K4 BIGINT = 0;
DECLARE VARIABLE V BIGINT;
DECLARE VARIABLE H BIGINT;
DECLARE VARIABLE D BIGINT;
DECLARE VARIABLE I INTEGER;
DECLARE VARIABLE M BIGINT = 2147483648;
BEGIN
    SENHA = NULL;
    SELECT UPPER(SEGREDO) FROM TBINSTALACAO WHERE ID = 1 INTO :SEGREDO;
    IF (DATA IS NULL OR SEGREDO IS NULL OR CHAR_LENGTH(SEGREDO) < 32) THEN
    BEGIN
        SUSPEND;
        EXIT;
    END
    -- 128 bits of the secret as four 31-bit keys.
    I = 1;
    WHILE (I <= 32) DO
    BEGIN
        V = POSITION(SUBSTRING(SEGREDO FROM I FOR 1) IN '0123456789ABCDEF') - 1;
        IF (V < 0) THEN
        BEGIN
            SUSPEND;
            EXIT;
        END
        IF (I <= 8) THEN K1 = K1 * 16 + V;
        ELSE IF (I <= 16) THEN K2 = K2 * 16 + V;
        ELSE IF (I <= 24) THEN K3 = K3 * 16 + V;
        ELSE K4 = K4 * 16 + V;
        I = I + 1;
    END
    K1 = MOD(K1, M);
    K2 = MOD(K2, M);
    K3 = MOD(K3, M);
    K4 = MOD(K4, M);
    D = EXTRACT(YEAR FROM DATA) * 10000 + EXTRACT(MONTH FROM DATA) * 100 + EXTRACT(DAY FROM DATA);
    H = BIN_XOR(K1, D);
    I = 0;
    WHILE (I < 16) DO
    BEGIN
        -- Every value stays below 2^31, so the products fit in 64 bits.
        H = MOD(H * 1103515245 + 12345
                + DECODE(MOD(I, 4), 0, K2, 1, K3, 2, K4, K1), M);
        H = BIN_XOR(H, BIN_SHR(H, 13));
        H = BIN_XOR(H, MOD(D * (I + 7), M));
        I = I + 1;
    END
    SENHA = LPAD(CAST(MOD(H, 10000) AS VARCHAR(4)), 4, '0');
    SUSPEND;
END^

SET TERM ; ^

SET TERM ^ ;

-- "Carga" of the implantation tools. Products brought in from another system carry their stock
-- in ESTUSO with no stock movement behind it; the movements are the truth of stock, so each such
-- product gets its opening movement here: an entry (or, for a negative stock, an exit) of its
-- ESTUSO, dated today, HISTORICO 'CARGA INICIAL DO ESTOQUE', MOVIMENTO the load's cash box
-- (CAIXA). The movement trigger then balances it, leaving ESTUSO and ESTOQUE as they were.
-- Products that already have a movement, or no stock, are left alone, so running the load a
-- second time posts nothing.
CREATE OR ALTER PROCEDURE PC_PRODCARGA (CAIXA VARCHAR(8))
AS
DECLARE VARIABLE COD VARCHAR(8);
DECLARE VARIABLE QTD NUMERIC(18,3);
BEGIN
    FOR SELECT P.COD, P.ESTUSO
        FROM TBPRODUTOS P
        WHERE COALESCE(P.ESTUSO, 0) <> 0
          AND NOT EXISTS (SELECT 1 FROM TBESTOQUESDET E WHERE E.PRODUTO = P.COD)
        INTO :COD, :QTD
    DO
        INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, HORA, ENTRADA, SAIDA, HISTORICO, MD5)
        VALUES ('00000000', :COD, :CAIXA, CURRENT_DATE, CURRENT_TIME,
                IIF(:QTD > 0, :QTD, 0), IIF(:QTD < 0, -:QTD, 0), 'CARGA INICIAL DO ESTOQUE', 0);
END^

SET TERM ; ^

SET TERM ^ ;

-- Run by the main window at every start after login (and committed at once): keeps the customers'
-- SITUACAO in step with their open instalments. A customer with an open instalment (PAGO 'N')
-- more than TBOPCOESGERAIS.INDPT days past its due date becomes 'INADIMPLENTE'; a defaulting
-- customer with no such instalment left goes back to 'ATIVO'. Only active customers (or those
-- without a situation) and defaulting ones change: negative-listed, inactive and deceased
-- customers are someone's decision and stay. Without INDPT (null or below 1) nothing changes.
-- One row (CLI) per customer changed.
CREATE OR ALTER PROCEDURE PCCREDINDPT
RETURNS (CLI CHAR(8))
AS
DECLARE VARIABLE DIAS INTEGER;
DECLARE VARIABLE LIMITE DATE;
BEGIN
    DIAS = NULL;
    SELECT FIRST 1 INDPT FROM TBOPCOESGERAIS ORDER BY ID INTO :DIAS;
    IF (DIAS IS NULL OR DIAS < 1) THEN
        EXIT;
    -- Due before this date: more than DIAS days late today.
    LIMITE = CURRENT_DATE - DIAS;

    -- Customer by customer through the (CLIENTE, PAGO) index; "+ 0" keeps the due-date index
    -- out of the look-up (it would range over most of the table for every customer).
    FOR SELECT C.COD
        FROM TBCLIENTES C
        WHERE (C.SITUACAO IS NULL OR C.SITUACAO IN ('', 'ATIVO'))
          AND EXISTS (SELECT 1 FROM TBCREDIARIO R
                      WHERE R.CLIENTE = C.COD AND R.PAGO = 'N' AND R.VENCIMENTO + 0 < :LIMITE)
        INTO :CLI
    DO
    BEGIN
        UPDATE TBCLIENTES SET SITUACAO = 'INADIMPLENTE' WHERE COD = :CLI;
        SUSPEND;
    END

    FOR SELECT C.COD
        FROM TBCLIENTES C
        WHERE C.SITUACAO = 'INADIMPLENTE'
          AND NOT EXISTS (SELECT 1 FROM TBCREDIARIO R
                          WHERE R.CLIENTE = C.COD AND R.PAGO = 'N' AND R.VENCIMENTO + 0 < :LIMITE)
        INTO :CLI
    DO
    BEGIN
        UPDATE TBCLIENTES SET SITUACAO = 'ATIVO' WHERE COD = :CLI;
        SUSPEND;
    END
END^

SET TERM ; ^
