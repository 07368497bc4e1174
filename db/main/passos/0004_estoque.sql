-- Stock: the stock reads take a movement's balance with its three places (SALDO), the stock at a
-- date adds up the movements dated on or before it whatever order they arrived in (routines
-- only), and TBPRODUTOS.RELACAO keeps one meaning: sale units per purchase unit.

-- Products whose RELACAO the NF-e import overwrote with the note's qTrib / qCom (a box of 12
-- read as 1): while a product still holds the ratio its newest entry item (an NF-e's) wrote, it
-- takes back the sale units per purchase unit of that same item, and its purchase-unit stock
-- follows. Any other product is read as it stands. Running it again changes nothing.
MERGE INTO TBPRODUTOS P
USING (SELECT D.PRODUTO, D.RELACAO AS DA_NOTA,
              CAST(D.QNT_UND_VENDA / D.QUANT AS NUMERIC(18,3)) AS POR_COMPRA
           FROM TBENTRADASDET D
           WHERE D.TIPO = 'X' AND D.QUANT > 0 AND D.QNT_UND_VENDA > 0
             AND D.ID = (SELECT MAX(U.ID) FROM TBENTRADASDET U WHERE U.PRODUTO = D.PRODUTO)) N
ON P.COD = N.PRODUTO AND P.RELACAO = N.DA_NOTA AND P.RELACAO <> N.POR_COMPRA
WHEN MATCHED THEN
    UPDATE SET P.RELACAO = N.POR_COMPRA, P.ESTOQUE = COALESCE(P.ESTUSO, 0) / N.POR_COMPRA;
