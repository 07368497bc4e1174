-- The wait after wrong supervisor passwords is kept in the database, so that a new process, another
-- workstation or another cash box does not start with free tries.

CREATE TABLE TBSENHAS_ERRADAS (
    ESTACAO      VARCHAR(80) NOT NULL,
    ERRADAS      INTEGER DEFAULT 0 NOT NULL,
    LIBERADA_EM  TIMESTAMP,
    CONSTRAINT PK_TBSENHAS_ERRADAS PRIMARY KEY (ESTACAO)
);
