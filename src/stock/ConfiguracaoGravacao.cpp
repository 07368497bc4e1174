/*
 * Supplies the sale taxation settings for saving, taken from the main window's trimmed fields
 * while that window exists and from the database otherwise.
 */
#include "stock/ConfiguracaoGravacao.h"

#include "shell/untPrincipal.h"

namespace estoque {

ConfiguracaoProdutos configuracaoGravacao(fb::Conexao &conexao)
{
    ConfiguracaoProdutos cfg;
    if (frmPrincipal) {
        cfg.forcarCfop = frmPrincipal->ForcarCFOP.trimmed() == u"S";
        cfg.cfopVenda = frmPrincipal->CFOPVenda.trimmed();
        cfg.csosnVenda = frmPrincipal->CSOSNVenda.trimmed();
        cfg.cstPisVenda = frmPrincipal->CSTPisVenda.trimmed();
        cfg.cstCofinsVenda = frmPrincipal->CSTCofinsVenda.trimmed();
        return cfg;
    }
    // When the read yields nothing, cfg goes back with its default values.
    return lerConfiguracaoProdutos(conexao, {}).value_or(cfg);
}

} // namespace estoque
