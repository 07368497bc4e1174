-- The other vendor's retail database as the import reads it: the tables and the fields the import
-- takes, with the vendor's types (floating prices and balances, timestamps for dates).

CREATE TABLE PRODUTOS (
    ACODBARRAS        VARCHAR(14),
    ADESCRICAO        VARCHAR(45),
    AREFERENCIA       VARCHAR(32),
    AUNIDADE          VARCHAR(3),
    NPRECOVENDA       DOUBLE PRECISION,
    ALEGENDAALIQUOTA  CHAR(1)
);

CREATE TABLE CLIENTE (
    ANOME          VARCHAR(45),
    AAPELIDO       VARCHAR(30),
    AENDERECO      VARCHAR(50),
    ACIDADE        VARCHAR(30),
    ABAIRRO        VARCHAR(30),
    ACEP           VARCHAR(8),
    AUF            CHAR(2),
    ACPF           VARCHAR(14),
    ARG            VARCHAR(20),
    ACELULAR       VARCHAR(15),
    ANOMEMAE       VARCHAR(40),
    ANATURALIDADE  VARCHAR(30),
    DNASCIMENTO    TIMESTAMP,
    DCADASTRO      TIMESTAMP,
    NSALDO         DOUBLE PRECISION
);
