select id_alcada_compra_diaria
, codigo_empresa
, data||'       '||to_char(data, 'DY') data_alcada
, nvl(caixa_previsto,0) caixa_previsto
, nvl(valor_comprado,0) valor_comprado
, nvl(valor_faturado,0) valor_faturado
, nvl(caixa_disponivel,0) caixa_disponivel
, nvl(valor_comprado,0) + nvl(valor_faturado,0) total_pagar
from kaldo_pec.alcada_compra_diaria
where codigo_empresa = :codigo_empresa
and data between :data_inicial and :data_final
order by data
