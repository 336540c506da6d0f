-- The session writes a date as dd/mm/yyyy and its weekday in Brazilian Portuguese.
select id_alcada_compra_diaria
, codigo_empresa
, strftime('%d/%m/%Y', data)||'       '||
  case strftime('%w', data) when '0' then 'DOM' when '1' then 'SEG' when '2' then 'TER'
       when '3' then 'QUA' when '4' then 'QUI' when '5' then 'SEX' else 'SÁB' end data_alcada
, coalesce(caixa_previsto,0) caixa_previsto
, coalesce(valor_comprado,0) valor_comprado
, coalesce(valor_faturado,0) valor_faturado
, coalesce(caixa_disponivel,0) caixa_disponivel
, coalesce(valor_comprado,0) + coalesce(valor_faturado,0) total_pagar
from kaldo_pec.alcada_compra_diaria
where codigo_empresa = :codigo_empresa
and data between :data_inicial and :data_final
-- Any order is the database's to choose; days in order is what readers expect.
order by data
