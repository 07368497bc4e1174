-- The change of the sales already recorded: what a sale's lines that count hold above its net value
-- comes out of its first cash line (of its first line when it has none). A sale whose net value is
-- empty or 0 keeps its lines as written.

UPDATE TBVENDASPAG P
   SET P.TROCO = (SELECT CAST(SUM(Q.VALOR) - MAX(V.VALORLIQUIDO) AS NUMERIC(18,2))
                    FROM TBVENDASPAG Q JOIN TBVENDAS V ON V.COD = Q.VENDA
                   WHERE Q.VENDA = P.VENDA AND COALESCE(Q.CANCELADA, 'N') = 'N')
 WHERE COALESCE(P.CANCELADA, 'N') = 'N'
   AND P.ID = (SELECT FIRST 1 Q.ID FROM TBVENDASPAG Q
                WHERE Q.VENDA = P.VENDA AND COALESCE(Q.CANCELADA, 'N') = 'N'
                ORDER BY IIF(Q.FORMA = 'DINHEIRO', 0, 1), Q.ID)
   AND (SELECT SUM(Q.VALOR) FROM TBVENDASPAG Q WHERE Q.VENDA = P.VENDA AND COALESCE(Q.CANCELADA, 'N') = 'N')
       > (SELECT V.VALORLIQUIDO FROM TBVENDAS V WHERE V.COD = P.VENDA AND V.VALORLIQUIDO > 0);
