-- Master data: phonetic key of the customers' names and the product list.

SET TERM ^ ;

-- Phonetic key of a text taken as one word, the same as the program's GerarFonemaTexto: the
-- rewrites (final D and T dropped, TH, US, NUE, D + consonant, GN), then the class digit of each
-- letter, a digit repeated in a row counted once, at most 8 digits, filled with blanks to 8.
-- A text of 2 characters or fewer gives an empty key.
CREATE OR ALTER PROCEDURE PC_GERAR_FONEMA (TEXTO VARCHAR(200))
RETURNS (FONEMA VARCHAR(8))
AS
DECLARE VARIABLE S VARCHAR(220);
DECLARE VARIABLE C VARCHAR(1);
DECLARE VARIABLE P INTEGER;
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE CLASSE VARCHAR(1);
DECLARE VARIABLE ULTIMO VARCHAR(1) = '';
DECLARE VARIABLE CHAVE VARCHAR(8) = '';
BEGIN
    FONEMA = NULL;
    IF (TEXTO IS NULL) THEN
        EXIT;
    S = TEXTO;
    -- Blanks and control characters off both ends.
    WHILE (CHAR_LENGTH(S) > 0 AND SUBSTRING(S FROM 1 FOR 1) <= ' ') DO
        S = SUBSTRING(S FROM 2);
    WHILE (CHAR_LENGTH(S) > 0 AND SUBSTRING(S FROM CHAR_LENGTH(S) FOR 1) <= ' ') DO
        S = SUBSTRING(S FROM 1 FOR CHAR_LENGTH(S) - 1);
    IF (CHAR_LENGTH(S) <= 2) THEN
    BEGIN
        FONEMA = '';
        EXIT;
    END

    IF (RIGHT(S, 1) = 'D') THEN
        S = SUBSTRING(S FROM 1 FOR CHAR_LENGTH(S) - 1);
    IF (RIGHT(S, 1) = 'T') THEN
        S = SUBSTRING(S FROM 1 FOR CHAR_LENGTH(S) - 1);
    IF (CHAR_LENGTH(S) >= 2 AND RIGHT(S, 2) = 'TH') THEN
        S = SUBSTRING(S FROM 1 FOR CHAR_LENGTH(S) - 1) || 'E';
    IF (CHAR_LENGTH(S) >= 2 AND RIGHT(S, 2) = 'US') THEN
        S = SUBSTRING(S FROM 1 FOR CHAR_LENGTH(S) - 2) || 'OS';
    P = POSITION('NUE' IN S);
    IF (P > 0) THEN
        S = SUBSTRING(S FROM 1 FOR P) || 'O' || SUBSTRING(S FROM P + 2);
    P = POSITION('D' IN S);
    IF (P > 0 AND P < CHAR_LENGTH(S)) THEN
        IF (POSITION(SUBSTRING(S FROM P + 1 FOR 1) IN '''ADEIOU') = 0) THEN
            S = SUBSTRING(S FROM 1 FOR P) || 'I' || SUBSTRING(S FROM P + 1);
    P = POSITION('GN' IN S);
    IF (P > 0) THEN
        S = SUBSTRING(S FROM 1 FOR P) || 'UI' || SUBSTRING(S FROM P + 1);

    N = 1;
    WHILE (N <= CHAR_LENGTH(S)) DO
    BEGIN
        C = SUBSTRING(S FROM N FOR 1);
        P = POSITION(C IN 'abcdefghijklmnopqrstuvwxyz');
        IF (P = 0) THEN
            P = POSITION(C IN 'ABCDEFGHIJKLMNOPQRSTUVWXYZ');
        IF (P > 0) THEN
        BEGIN
            CLASSE = SUBSTRING('05172540241366001717333121' FROM P FOR 1);
            IF (CLASSE <> '0' AND CLASSE <> ULTIMO) THEN
            BEGIN
                IF (CHAR_LENGTH(CHAVE) < 8) THEN
                    CHAVE = CHAVE || CLASSE;
                ULTIMO = CLASSE;
            END
        END
        N = N + 1;
    END
    FONEMA = RPAD(CHAVE, 8, ' ');
END^

-- Whoever writes a customer (this program, the tills, the imports), the key follows the name.
CREATE OR ALTER TRIGGER TG_TBCLIENTES_FONEMA FOR TBCLIENTES
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
DECLARE VARIABLE F VARCHAR(8);
BEGIN
    EXECUTE PROCEDURE PC_GERAR_FONEMA(UPPER(NEW.NOME)) RETURNING_VALUES :F;
    NEW.FONEMA = F;
END^

-- The product pick list: products whose upper-cased description matches DSC (a LIKE pattern), in
-- description order. A pattern that is a plain prefix followed by "%" is searched by the description
-- indexes. Flags that were never set count as "N", and a product without movements has stock 0.
CREATE OR ALTER PROCEDURE PC_LISTA_PRODUTOS (DSC VARCHAR(250))
RETURNS (
    COD          CHAR(8),
    BARRAS       VARCHAR(14),
    REFERENCIA   VARCHAR(15),
    MARCA        VARCHAR(20),
    CURVA        CHAR(1),
    UND          VARCHAR(2),
    DESCRICAO    VARCHAR(200),
    PRECO        NUMERIC(18,3),
    CUSTO_C      NUMERIC(18,3),
    APLICACAO    VARCHAR(100),
    LOCAL        VARCHAR(6),
    ESTOQUE      NUMERIC(18,3),
    CODGRADE     VARCHAR(8),
    MATPRIMA     CHAR(1),
    ITEMCONSUMO  CHAR(1),
    IMOBILIZADO  CHAR(1))
AS
DECLARE VARIABLE PREFIXO VARCHAR(250);
DECLARE VARIABLE EXATO SMALLINT;
DECLARE VARIABLE LATINO VARCHAR(250) CHARACTER SET ISO8859_1;
BEGIN
    IF (DSC IS NULL) THEN
        EXIT;
    PREFIXO = NULL;
    IF (RIGHT(DSC, 1) = '%') THEN
    BEGIN
        PREFIXO = SUBSTRING(DSC FROM 1 FOR CHAR_LENGTH(DSC) - 1);
        IF (POSITION('%' IN PREFIXO) > 0 OR POSITION('_' IN PREFIXO) > 0) THEN
            PREFIXO = NULL;
    END
    IF (PREFIXO IS NOT NULL) THEN
    BEGIN
        -- Descriptions typed in upper case start with the prefix itself and, within Latin-1, sort
        -- before every other spelling of it (a lower-case letter sorts after its capital): they are
        -- read first, in order, off the description index. The other spellings follow, sorted.
        EXATO = 0;
        IF (PREFIXO = UPPER(PREFIXO)) THEN
        BEGIN
            EXATO = 1;
            BEGIN
                LATINO = PREFIXO;
                WHEN ANY DO
                    EXATO = 0;
            END
        END
        IF (EXATO = 1) THEN
            FOR SELECT P.COD, P.BARRAS, P.REFERENCIA, P.MARCA, P.CURVA, P.UND, P.DESCRICAO, P.PRECO,
                   P.CUSTO_C, P.APLICACAO, P.LOCAL, COALESCE(P.ESTUSO, 0), P.CODGRADE,
                   COALESCE(P.MATPRIMA, 'N'), COALESCE(P.ITEMCONSUMO, 'N'), COALESCE(P.IMOBILIZADO, 'N')
                FROM TBPRODUTOS P
                WHERE P.DESCRICAO STARTING WITH :PREFIXO
                ORDER BY P.DESCRICAO
                INTO :COD, :BARRAS, :REFERENCIA, :MARCA, :CURVA, :UND, :DESCRICAO, :PRECO,
                 :CUSTO_C, :APLICACAO, :LOCAL, :ESTOQUE, :CODGRADE,
                 :MATPRIMA, :ITEMCONSUMO, :IMOBILIZADO
            DO
                SUSPEND;
        FOR SELECT P.COD, P.BARRAS, P.REFERENCIA, P.MARCA, P.CURVA, P.UND, P.DESCRICAO, P.PRECO,
                   P.CUSTO_C, P.APLICACAO, P.LOCAL, COALESCE(P.ESTUSO, 0), P.CODGRADE,
                   COALESCE(P.MATPRIMA, 'N'), COALESCE(P.ITEMCONSUMO, 'N'), COALESCE(P.IMOBILIZADO, 'N')
            FROM TBPRODUTOS P
            WHERE UPPER(P.DESCRICAO) STARTING WITH :PREFIXO
              AND (:EXATO = 0 OR P.DESCRICAO NOT STARTING WITH :PREFIXO)
            ORDER BY P.DESCRICAO || ''
            INTO :COD, :BARRAS, :REFERENCIA, :MARCA, :CURVA, :UND, :DESCRICAO, :PRECO,
                 :CUSTO_C, :APLICACAO, :LOCAL, :ESTOQUE, :CODGRADE,
                 :MATPRIMA, :ITEMCONSUMO, :IMOBILIZADO
        DO
            SUSPEND;
    END
    ELSE
        FOR SELECT P.COD, P.BARRAS, P.REFERENCIA, P.MARCA, P.CURVA, P.UND, P.DESCRICAO, P.PRECO,
                   P.CUSTO_C, P.APLICACAO, P.LOCAL, COALESCE(P.ESTUSO, 0), P.CODGRADE,
                   COALESCE(P.MATPRIMA, 'N'), COALESCE(P.ITEMCONSUMO, 'N'), COALESCE(P.IMOBILIZADO, 'N')
            FROM TBPRODUTOS P
            WHERE UPPER(P.DESCRICAO) LIKE :DSC
            ORDER BY P.DESCRICAO
            INTO :COD, :BARRAS, :REFERENCIA, :MARCA, :CURVA, :UND, :DESCRICAO, :PRECO,
                 :CUSTO_C, :APLICACAO, :LOCAL, :ESTOQUE, :CODGRADE,
                 :MATPRIMA, :ITEMCONSUMO, :IMOBILIZADO
        DO
            SUSPEND;
END^

-- Fiscal-printer positions of the card operators: their key comes from the database.
CREATE OR ALTER TRIGGER TG_TBCARTAODETS_COD FOR TBCARTAODETS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.COD IS NULL) THEN
        NEW.COD = NEXT VALUE FOR GEN_TBCARTAODETS_ID;
END^

SET TERM ; ^

SET TERM ^ ;

-- The company and accountant registers never set ID: the database gives it.
CREATE OR ALTER TRIGGER TG_TB_SPEDF_EMPRESA_ID FOR TB_SPEDF_EMPRESA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TB_SPEDF_EMPRESA_ID;
END^

CREATE OR ALTER TRIGGER TG_TB_SPEDF_CONT_ID FOR TB_SPEDF_CONT
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TB_SPEDF_CONT_ID;
END^

SET TERM ; ^

-- Product cost items: the key given by the database.
SET TERM ^ ;

CREATE OR ALTER TRIGGER TG_TBPRODCUSTO_ID FOR TBPRODCUSTO
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = NEXT VALUE FOR GEN_TBPRODCUSTO_ID;
END^

SET TERM ; ^
