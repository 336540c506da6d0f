-- The analytic statement's Oracle text transcribed word for word, each
-- Oracle construct by its plain SQLite equivalent and nothing rearranged:
-- * nvl(x, y) is coalesce(x, y); a || b with a null operand gives the other
--   operand, as Oracle's concatenation does;
-- * a date concatenated or to_char(d, 'DY') is written as the session writes
--   it (dd/mm/yyyy, weekdays in Brazilian Portuguese);
-- * kaldo_fin.pkg_titulo_pagar.valor_aberto(title) is the stored column;
-- * e.id_entidade = o.id_entidade_proprietario(+) is an outer join that
--   keeps every entidade row; the other conditions on o stay in the WHERE.
select t.id_alcada_compra_diaria
     , t.codigo_empresa
     , t.data_alcada
     , t.caixa_previsto
     , t.valor_comprado
     , t.valor_faturado
     , t.caixa_disponivel
     , t.total_pagar
     , case when t.total_pagar > 0 then 'OC '||coalesce(t.id_ordem_compra_gado, '')
       else null
       end  ordem_compra_gado
     , t.data_parcela
     , coalesce(sum(t.parcela_comprado),0)  parcela_comprado
     , coalesce(sum( t.parcela_faturado),0) parcela_faturado
     , case when t.total_pagar > 0 then 'Abate: '||coalesce(strftime('%d/%m/%Y', t.data_abate), '')
       else null
       end  abate
     , t.pecuarista
from (
select a.id_alcada_compra_diaria
     , a.codigo_empresa
     , strftime('%d/%m/%Y', a.data)||'       '||
         case strftime('%w', a.data) when '0' then 'DOM' when '1' then 'SEG' when '2' then 'TER'
              when '3' then 'QUA' when '4' then 'QUI' when '5' then 'SEX' else 'SÁB' end data_alcada
     , coalesce(a.caixa_previsto,0) caixa_previsto
     , coalesce(a.valor_comprado,0) valor_comprado
     , coalesce(a.valor_faturado,0) valor_faturado
     , coalesce(a.caixa_disponivel,0) caixa_disponivel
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
   and (coalesce(a.valor_comprado,0) + coalesce(a.valor_faturado,0)) = 0
   and not exists (select 1 from kaldo_pec.forma_pagamento_ordem_compra p
                    where p.data = a.data
                    and coalesce(p.valor_parcela,0) > 0 )
   and not exists (select 1 from kaldo_pec.acerto_forma_pagamento p
                      , kaldo_fin.titulo_pagar t
                    where data_vencimento = a.data
                    and t.sequencial_titulo_pagar = p.sequencial_titulo_pagar)
union
-- Comprado
select a.id_alcada_compra_diaria
     , a.codigo_empresa
     , strftime('%d/%m/%Y', a.data)||'       '||
         case strftime('%w', a.data) when '0' then 'DOM' when '1' then 'SEG' when '2' then 'TER'
              when '3' then 'QUA' when '4' then 'QUI' when '5' then 'SEX' else 'SÁB' end data_alcada
     , coalesce(a.caixa_previsto,0) caixa_previsto
     , coalesce(a.valor_comprado,0) valor_comprado
     , coalesce(a.valor_faturado,0) valor_faturado
     , coalesce(a.caixa_disponivel,0) caixa_disponivel
     , coalesce(a.valor_comprado,0) + coalesce(a.valor_faturado,0) total_pagar
     , o.id_ordem_compra_gado
     , p.data data_parcela
     , sum( case when coalesce(p.valor_parcela,0) = 0 then
            ((o.valor_total * p.porcentagem)/100)
            else
            coalesce(p.valor_parcela,0)
            end ) parcela_comprado
     , 0 parcela_faturado
     , o.data_abate
     , 'Pecuarista: '||coalesce(e.id_entidade, '')||' - '||coalesce(e.nome, '') pecuarista
  from kaldo_pec.alcada_compra_diaria a,
       kaldo_pec.forma_pagamento_ordem_compra p,
       kaldo_ven.entidade e left join kaldo_pec.ordem_compra_gado o
         on e.id_entidade = o.id_entidade_proprietario
 where o.situacao  not in ('PE','CA')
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
        , 'Pecuarista: '||coalesce(e.id_entidade, '')||' - '||coalesce(e.nome, '')
union all
-- Faturado
select a.id_alcada_compra_diaria
     , a.codigo_empresa
     , strftime('%d/%m/%Y', a.data)||'       '||
         case strftime('%w', a.data) when '0' then 'DOM' when '1' then 'SEG' when '2' then 'TER'
              when '3' then 'QUA' when '4' then 'QUI' when '5' then 'SEX' else 'SÁB' end data_alcada
     , coalesce(a.caixa_previsto,0) caixa_previsto
     , coalesce(a.valor_comprado,0) valor_comprado
     , coalesce(a.valor_faturado,0) valor_faturado
     , coalesce(a.caixa_disponivel,0) caixa_disponivel
     , coalesce(a.valor_comprado,0) + coalesce(a.valor_faturado,0) total_pagar
     , o.id_ordem_compra_gado
     , t.data_vencimento data_parcela
     , 0 parcela_comprado
     , coalesce((t.valor_aberto),0) parcela_faturado
     , o.data_abate
     , 'Pecuarista: '||coalesce(e.id_entidade, '')||' - '||coalesce(e.nome, '') pecuarista
  from kaldo_pec.alcada_compra_diaria a,
       kaldo_pec.acerto_forma_pagamento p,
       kaldo_pec.acerto ac,
       kaldo_ven.entidade e left join kaldo_pec.ordem_compra_gado o
         on e.id_entidade = o.id_entidade_proprietario,
       kaldo_fin.titulo_pagar t
 where t.sequencial_titulo_pagar    = p.sequencial_titulo_pagar
   and p.id_acerto                  = ac.id_acerto
   and ac.id_ordem_compra_gado      = o.id_ordem_compra_gado
   and o.codigo_empresa             = :codigo_empresa
   and ac.encerrado                 = 1
   and p.situacao_pagamento         = 'C'
   and t.data_vencimento        = a.data
   and a.codigo_empresa         = :codigo_empresa
   and t.data_vencimento between :data_inicial and :data_final
   and coalesce((t.valor_aberto),0) > 0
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
        , 'Pecuarista: '||coalesce(e.id_entidade, '')||' - '||coalesce(e.nome, '')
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
