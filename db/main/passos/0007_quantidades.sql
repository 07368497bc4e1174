-- Quantities as supplier notes carry them: an NF-e quantity has up to four places (1,244 kg,
-- 0,3333 of a box), and the stock it makes keeps three (grams). Firebird cannot give a NUMERIC
-- column more places in place, so each widened column is added beside the old one here and takes
-- its place in the next step, once this one is committed.

ALTER TABLE TBPRODUTO_IMPXML ADD QUANTIDADE_N DECIMAL(18,4);
ALTER TABLE TBPRODUTO_IMPXML ADD QNT_UND_G_N DECIMAL(18,4);
ALTER TABLE TBPRODUTO_IMPXML ADD QXML_N DECIMAL(18,4);
ALTER TABLE TBPRODUTO_IMPXML ADD QNT_EST_VENDA_N DECIMAL(18,3);
ALTER TABLE TBENTRADASDET ADD QUANT_N DECIMAL(18,4);
ALTER TABLE TBENTRADASDET ADD QNT_UND_VENDA_N DECIMAL(18,3);
ALTER TABLE TBENTRADASDET ADD QNT_UND_TRIBUTACAO_N DECIMAL(18,4);
ALTER TABLE TBENTRADAS_TEMP ADD QUANT_N DECIMAL(18,4);
