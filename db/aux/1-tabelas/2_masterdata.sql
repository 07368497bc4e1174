-- Auxiliary database: product pictures. One row per product (PRODUTO = TBPRODUTOS.COD of the
-- main database); IMG1 holds the picture file's bytes as chosen (BMP, JPEG, PNG). IMG2 and IMG3
-- are kept for older installations and never written.

CREATE GENERATOR GEN_TBPRODUTOS_ID;

CREATE TABLE TBPRODUTOS (
    ID       INTEGER NOT NULL,
    PRODUTO  VARCHAR(8),
    IMG1     BLOB SUB_TYPE 0,
    IMG2     BLOB SUB_TYPE 0,
    IMG3     BLOB SUB_TYPE 0,
    CONSTRAINT PK_TBPRODUTOS PRIMARY KEY (ID)
);

-- The register reads one product's picture on every product it shows (its first row, should an
-- older installation have left more than one).
CREATE INDEX IX_TBPRODUTOS_PRODUTO ON TBPRODUTOS (PRODUTO, ID);
