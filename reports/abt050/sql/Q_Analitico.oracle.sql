select t.id_alcada_compra_diaria
     , t.codigo_empresa
     , t.data_alcada
     , t.caixa_previsto
     , t.valor_comprado
     , t.valor_faturado
     , t.caixa_disponivel
     , t.total_pagar
     , case when t.total_pagar > 0 then 'OC '||t.id_ordem_compra_gado
       else null
       end  ordem_compra_gado
     , t.data_parcela
     , nvl(sum(t.parcela_comprado),0)  parcela_comprado
     , nvl(sum( t.parcela_faturado),0) parcela_faturado
     , case when t.total_pagar > 0 then 'Abate: '||t.data_abate
       else null
       end  abate
     , t.pecuarista
from (
select a.id_alcada_compra_diaria
     , a.codigo_empresa
     , a.data||'       '||to_char(a.data, 'DY') data_alcada
     , nvl(a.caixa_previsto,0) caixa_previsto
     , nvl(a.valor_comprado,0) valor_comprado
     , nvl(a.valor_faturado,0) valor_faturado
     , nvl(a.caixa_disponivel,0) caixa_disponivel
     , 0 total_pagar
     , null id_ordem_compra_gado
     , a.data data_parcela
     , 0 parcela_comprado
     , 0 parcela_faturado
     , a.data data_abate
     , null pecuarista
  from kaldo_pec.alcada_compra_diaria a
 where a.codigo_empresa         = :codigo_empresa
   and a.data between :data_inicial and :data_final
   and (nvl(a.valor_comprado,0) + nvl(a.valor_faturado,0)) = 0
   and not exists (select 1 from kaldo_pec.forma_pagamento_ordem_compra p
                    where p.data = a.data
                    and nvl(p.valor_parcela,0) > 0 )
   and not exists (select 1 from kaldo_pec.acerto_forma_pagamento p
                      , kaldo_fin.titulo_pagar t
                    where data_vencimento = a.data
                    and t.sequencial_titulo_pagar = p.sequencial_titulo_pagar)
union
-- Comprado
select a.id_alcada_compra_diaria
     , a.codigo_empresa
     , a.data||'       '||to_char(a.data, 'DY') data_alcada
     , nvl(a.caixa_previsto,0) caixa_previsto
     , nvl(a.valor_comprado,0) valor_comprado
     , nvl(a.valor_faturado,0) valor_faturado
     , nvl(a.caixa_disponivel,0) caixa_disponivel
     , nvl(a.valor_comprado,0) + nvl(a.valor_faturado,0) total_pagar
     , o.id_ordem_compra_gado
     , p.data data_parcela
     , sum( case when nvl(p.valor_parcela,0) = 0 then
            ((o.valor_total * p.porcentagem)/100)
            else
            nvl(p.valor_parcela,0)
            end ) parcela_comprado
     , 0 parcela_faturado
     , o.data_abate
     , 'Pecuarista: '||e.id_entidade||' - '||e.nome pecuarista
  from kaldo_pec.alcada_compra_diaria a,
       kaldo_pec.forma_pagamento_ordem_compra p,
       kaldo_pec.ordem_compra_gado o,
       kaldo_ven.entidade e
 where e.id_entidade            = o.id_entidade_proprietario(+)
   and o.situacao  not in ('PE','CA')
   and o.codigo_empresa         = :codigo_empresa
   and o.id_ordem_compra_gado   = p.id_ordem_compra_gado
   and p.data                   = a.data
   and a.codigo_empresa         = :codigo_empresa
   and not exists (select 1 from kaldo_pec.acerto ac
                    where ac.id_ordem_compra_gado = o.id_ordem_compra_gado
                    and ac.encerrado = 1 )
   and a.data between :data_inicial and :data_final
 group by a.id_alcada_compra_diaria
        , a.codigo_empresa
        , a.data
        , a.caixa_previsto
        , a.valor_comprado
        , a.valor_comprado
        , a.valor_faturado
        , a.caixa_disponivel
        , o.id_ordem_compra_gado
        , p.data
        , o.data_abate
        , 'Pecuarista: '||e.id_entidade||' - '||e.nome
union all
-- Faturado
select a.id_alcada_compra_diaria
     , a.codigo_empresa
     , a.data||'       '||to_char(a.data, 'DY') data_alcada
     , nvl(a.caixa_previsto,0) caixa_previsto
     , nvl(a.valor_comprado,0) valor_comprado
     , nvl(a.valor_faturado,0) valor_faturado
     , nvl(a.caixa_disponivel,0) caixa_disponivel
     , nvl(a.valor_comprado,0) + nvl(a.valor_faturado,0) total_pagar
     , o.id_ordem_compra_gado
     , t.data_vencimento data_parcela
     , 0 parcela_comprado
     , nvl((kaldo_fin.pkg_titulo_pagar.valor_aberto(t.sequencial_titulo_pagar)),0) parcela_faturado
     , o.data_abate
     , 'Pecuarista: '||e.id_entidade||' - '||e.nome pecuarista
  from kaldo_pec.alcada_compra_diaria a,
       kaldo_pec.acerto_forma_pagamento p,
       kaldo_pec.acerto ac,
       kaldo_pec.ordem_compra_gado o,
       kaldo_ven.entidade e,
       kaldo_fin.titulo_pagar t
 where t.sequencial_titulo_pagar    = p.sequencial_titulo_pagar
   and e.id_entidade                = o.id_entidade_proprietario(+)
   and p.id_acerto                  = ac.id_acerto
   and ac.id_ordem_compra_gado      = o.id_ordem_compra_gado
   and o.codigo_empresa             = :codigo_empresa
   and ac.encerrado                 = 1
   and p.situacao_pagamento         = 'C'
--   and p.data                     = a.data
   and t.data_vencimento        = a.data
   and a.codigo_empresa         = :codigo_empresa
   and t.data_vencimento between :data_inicial and :data_final
   and nvl((kaldo_fin.pkg_titulo_pagar.valor_aberto(t.sequencial_titulo_pagar)),0) > 0
 group by a.id_alcada_compra_diaria
        , a.codigo_empresa
        , a.data
        , a.caixa_previsto
        , a.valor_comprado
        , a.valor_comprado
        , a.valor_faturado
        , a.caixa_disponivel
        , o.id_ordem_compra_gado
        , t.data_vencimento
        , o.data_abate
        , 'Pecuarista: '||e.id_entidade||' - '||e.nome
        , t.sequencial_titulo_pagar
) t
group by t.id_alcada_compra_diaria
       , t.codigo_empresa
       , t.data_alcada
       , t.caixa_previsto
       , t.valor_comprado
       , t.valor_faturado
       , t.caixa_disponivel
       , t.total_pagar
       , t.id_ordem_compra_gado
       , t.data_parcela
       , t.pecuarista
       , data_abate
order by t.data_parcela
