select a.data, sum(a.valor) total
  from kaldo_pec.alcada_compra_diaria a
 where a.empresa = :empresa
   and a.data between :data_inicial and :data_final
   and a.usuario = :EMPRESA
 group by a.data
