select nvl(sum(caixa_previsto),0) caixa_previsto
, nvl(sum(valor_comprado),0) valor_comprado
, nvl(sum(valor_faturado),0) valor_faturado
, nvl(sum(caixa_disponivel),0) caixa_disponivel
, nvl(sum(valor_comprado),0) + nvl(sum(valor_faturado),0) total_pagar
from kaldo_pec.alcada_compra_diaria
where codigo_empresa = :codigo_empresa
and data between :data_inicial and :data_final
