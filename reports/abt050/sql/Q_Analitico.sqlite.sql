-- SQLite rendition of the analytic ABT050 statement.
-- * Dates are written as the session writes them (dd/mm/yyyy, weekdays in
--   Brazilian Portuguese); concatenating a null gives the other text, as in Oracle.
-- * kaldo_fin.pkg_titulo_pagar.valor_aberto(title) is the stored column
--   titulo_pagar.valor_aberto.
-- * The Oracle outer-join marker on e.id_entidade = o.id_entidade_proprietario
--   changes no result: the other conditions on o (situacao, its key against the
--   installment or settlement) drop every row without an order, so those joins
--   are inner joins here.
-- * The same rows as the Oracle text's three branches and outer grouping, built
--   the cheap way round: each branch is reduced to narrow rows first, and the
--   day's row, the owner and the texts are joined to those only. An unknown
--   installment (no total or no percentage) still sums to 0, as nvl(sum()) has it.
-- * What the rewrite takes from the data, each held by the schema:
--   - one day row per company and date (unique index ux_alcada_empresa_data),
--     so grouping by date stands for grouping by the day's columns;
--   - an order has one company, owner and slaughter date (its primary key), so
--     grouping by order stands for grouping by those;
--   - an order is either open (no closed settlement: bought) or settled (a
--     closed settlement: invoiced), never both in one run, as the two branches'
--     conditions on acerto.encerrado say.
with
-- Bought: the installments of the company's open orders, one narrow row per
-- day and order, read through the installments' own date index.
comprado as (
select p.data
     , p.id_ordem_compra_gado
     , o.data_abate
     , o.id_entidade_proprietario
     , sum( case when coalesce(p.valor_parcela,0) = 0 then
            ((o.valor_total * p.porcentagem)/100)
            else
            coalesce(p.valor_parcela,0)
            end ) parcela_comprado
  from kaldo_pec.forma_pagamento_ordem_compra p,
       kaldo_pec.ordem_compra_gado o
 where p.data between :data_inicial and :data_final
   and o.id_ordem_compra_gado   = p.id_ordem_compra_gado
   and o.codigo_empresa         = :codigo_empresa
   and o.situacao  not in ('PE','CA')
   and not exists (select 1 from kaldo_pec.acerto ac
                    where ac.id_ordem_compra_gado = o.id_ordem_compra_gado
                    and ac.encerrado = 1 )
 group by p.data, p.id_ordem_compra_gado
),
-- Invoiced: one row per open title of a closed settlement of the company's
-- orders, read through the titles' own date index.
titulo as (
select t.data_vencimento data
     , ac.id_ordem_compra_gado
     , o.data_abate
     , o.id_entidade_proprietario
     , t.sequencial_titulo_pagar
     , coalesce((t.valor_aberto),0) parcela_faturado
  from kaldo_fin.titulo_pagar t,
       kaldo_pec.acerto_forma_pagamento p,
       kaldo_pec.acerto ac,
       kaldo_pec.ordem_compra_gado o
 where t.data_vencimento between :data_inicial and :data_final
   and coalesce((t.valor_aberto),0) > 0
   and p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
   and p.situacao_pagamento      = 'C'
   and ac.id_acerto              = p.id_acerto
   and ac.encerrado              = 1
   and o.id_ordem_compra_gado    = ac.id_ordem_compra_gado
   and o.codigo_empresa          = :codigo_empresa
 group by t.data_vencimento, ac.id_ordem_compra_gado, t.sequencial_titulo_pagar
),
-- The company's days of the period, their texts made once a day.
dia as (
select a.id_alcada_compra_diaria, a.codigo_empresa, a.data
     , strftime('%d/%m/%Y', a.data)||'       '||
         case strftime('%w', a.data) when '0' then 'DOM' when '1' then 'SEG' when '2' then 'TER'
              when '3' then 'QUA' when '4' then 'QUI' when '5' then 'SEX' else 'SÁB' end data_alcada
     , coalesce(a.caixa_previsto,0) caixa_previsto
     , coalesce(a.valor_comprado,0) valor_comprado
     , coalesce(a.valor_faturado,0) valor_faturado
     , coalesce(a.caixa_disponivel,0) caixa_disponivel
     , coalesce(a.valor_comprado,0) + coalesce(a.valor_faturado,0) total_pagar
  from kaldo_pec.alcada_compra_diaria a
 where a.codigo_empresa = :codigo_empresa
   and a.data between :data_inicial and :data_final
)
-- An order is either open (bought) or settled (invoiced), never both, so a
-- group is one bought row, the titles of one order and day, or a day with
-- nothing due; the day's and the order's columns are the same on every row
-- of a group. The titles come into their sum in the order of their numbers,
-- as they always did, which keeps the last bit of the sum.
select x.id_alcada_compra_diaria
     , x.codigo_empresa
     , x.data_alcada
     , x.caixa_previsto
     , x.valor_comprado
     , x.valor_faturado
     , x.caixa_disponivel
     , x.total_pagar
     , case when x.total_pagar > 0 then 'OC '||x.id_ordem_compra_gado
       else null
       end  ordem_compra_gado
     , x.data data_parcela
     , coalesce(sum(x.parcela_comprado),0) parcela_comprado
     , coalesce(sum(x.parcela_faturado),0) parcela_faturado
     , case when x.total_pagar > 0 then 'Abate: '||coalesce(strftime('%d/%m/%Y', x.data_abate), '')
       else null
       end  abate
     , case when x.id_ordem_compra_gado is not null then 'Pecuarista: '||x.id_entidade||' - '||coalesce(x.nome, '') end pecuarista
from (
-- The narrow rows lead each join (cross join keeps that order).
select a.id_alcada_compra_diaria, a.codigo_empresa, a.data, a.data_alcada, a.caixa_previsto, a.valor_comprado, a.valor_faturado, a.caixa_disponivel, a.total_pagar
     , c.id_ordem_compra_gado, c.data_abate, e.id_entidade, e.nome, c.parcela_comprado, 0 parcela_faturado
  from comprado c cross join dia a cross join kaldo_ven.entidade e
 where a.data = c.data and e.id_entidade = c.id_entidade_proprietario
union all
select a.id_alcada_compra_diaria, a.codigo_empresa, a.data, a.data_alcada, a.caixa_previsto, a.valor_comprado, a.valor_faturado, a.caixa_disponivel, a.total_pagar
     , c.id_ordem_compra_gado, c.data_abate, e.id_entidade, e.nome, 0, c.parcela_faturado
  from titulo c cross join dia a cross join kaldo_ven.entidade e
 where a.data = c.data and e.id_entidade = c.id_entidade_proprietario
union all
select a.id_alcada_compra_diaria, a.codigo_empresa, a.data, a.data_alcada, a.caixa_previsto, a.valor_comprado, a.valor_faturado, a.caixa_disponivel, 0
     , null, a.data, null, null, 0, 0
  from dia a
 where a.total_pagar = 0
   and not exists (select 1 from kaldo_pec.forma_pagamento_ordem_compra p
                    where p.data = a.data
                    and coalesce(p.valor_parcela,0) > 0 )
   and not exists (select 1 from kaldo_pec.acerto_forma_pagamento p
                      , kaldo_fin.titulo_pagar t
                    where data_vencimento = a.data
                    and t.sequencial_titulo_pagar = p.sequencial_titulo_pagar)
) x
group by x.data, x.id_ordem_compra_gado
-- Rows of one day come in any order; sorting by the order keeps runs
-- repeatable. The day without an order comes last, where Oracle puts a null
-- in an ascending sort.
order by x.data, x.id_ordem_compra_gado nulls last
