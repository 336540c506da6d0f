select coalesce(sum(caixa_previsto),0) caixa_previsto
, coalesce(sum(valor_comprado),0) valor_comprado
, coalesce(sum(valor_faturado),0) valor_faturado
, coalesce(sum(caixa_disponivel),0) caixa_disponivel
, coalesce(sum(valor_comprado),0) + coalesce(sum(valor_faturado),0) total_pagar
from kaldo_pec.alcada_compra_diaria
where codigo_empresa = :codigo_empresa
and data between :data_inicial and :data_final
