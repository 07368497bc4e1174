-- The database's version: one row per upgrade step applied (ID = the version it reached).
CREATE TABLE CONTROLE_VERSAO_PC (
    ID      INTEGER NOT NULL,
    VERSAO  VARCHAR(20),
    DATA    TIMESTAMP,
    CONSTRAINT PK_CONTROLE_VERSAO_PC PRIMARY KEY (ID)
);
